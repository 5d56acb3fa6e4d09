#include "console_completion.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "host_commands.h"
#include "match_host.h"
#include "script_words.h"

namespace {

// A word of the line as typed, and where its text starts.
struct TypedWord {
    std::size_t start = 0;
    std::string text;
    bool quoted = false;
};

// The line's words as scriptWordsOf splits them, and the word being typed.
struct TypedLine {
    std::vector<TypedWord> done;
    TypedWord current;
};

// Nullopt when the cursor stands where nothing can be completed: in a comment, right after a
// closing quote.
std::optional<TypedLine> typedLineOf(const std::string& typed) {
    const SpelledLine spelled = spelledWordsOf(typed);
    if (spelled.comment) return std::nullopt;
    TypedLine line;
    for (const SpelledWord& spelledWord : spelled.words) {
        line.done.push_back({spelledWord.start, spelledWord.word.text, spelledWord.word.quoted});
    }
    line.current = {typed.size(), "", false};
    if (spelled.words.empty()) return line;
    const SpelledWord& last = spelled.words.back();
    // Where the last word's spelling ends: its closing quote is one past its text.
    const std::size_t end = last.start + last.word.text.size() + (last.word.quoted ? 1 : 0);
    if (last.word.quoted && last.closed && end == typed.size()) return std::nullopt;
    if (!last.closed || end == typed.size()) {
        line.current = line.done.back();
        line.done.pop_back();
    }
    return line;
}

bool startsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

// Whether a line spells `label` unquoted: words joined by single spaces, nothing that ends a word
// or the line, and no NUL, which no terminal sends.
bool typesUnquoted(const std::string& label) {
    if (label.empty() || label.front() == ' ' || label.back() == ' ') return false;
    if (label.find("  ") != std::string::npos) return false;
    return label.find_first_of(std::string_view("\"#\t\r\n\0", 6)) == std::string::npos;
}

// The label's text as typed so far: from the first argument to the end of the line; nullopt when
// the words cannot start a label (one of them in quotes, or spaces other than single ones).
std::optional<std::string> labelStart(const std::string& typed, const TypedLine& line,
                                      std::size_t firstArgument) {
    if (line.done.size() == firstArgument) return line.current.text;
    for (std::size_t i = firstArgument; i < line.done.size(); ++i) {
        if (line.done[i].quoted) return std::nullopt;
    }
    if (line.current.quoted) return std::nullopt;
    std::string start = typed.substr(line.done[firstArgument].start);
    return typesUnquoted(start + "x") ? std::optional(start) : std::nullopt;
}

void offer(Completion& completion, const std::vector<std::string>& names,
           const std::string& start) {
    for (const std::string& name : names) {
        if (startsWith(name, start)) completion.candidates.push_back(name);
    }
}

// The arguments a command whose name the line has spelled takes at the cursor.
void offerArguments(MatchHost& host, const std::string& typed, const TypedLine& line,
                    const HostCommand& command, std::size_t nameWords, Completion& completion) {
    const bool firstArgument = line.done.size() == nameWords;
    switch (command.completes) {
    case CompletedArgument::Nothing:
        return;
    case CompletedArgument::CommandName:
        if (firstArgument) offer(completion, commandNames(), line.current.text);
        return;
    case CompletedArgument::EventShortName:
        if (firstArgument) offer(completion, eventShortNameList(), line.current.text);
        return;
    case CompletedArgument::PluginName:
        if (firstArgument) offer(completion, {host.pluginName()}, line.current.text);
        return;
    case CompletedArgument::PageLabel: {
        const std::optional<std::string> start = labelStart(typed, line, nameWords);
        if (!start) return;
        for (const std::string& label : host.pageLabels()) {
            const bool spelled =
                line.current.quoted
                    ? label.find_first_of(std::string_view("\"\0", 2)) == std::string::npos
                    : typesUnquoted(label);
            if (spelled && startsWith(label, *start)) completion.candidates.push_back(label);
        }
        completion.from = firstArgument ? line.current.start : line.done[nameWords].start;
        completion.after = line.current.quoted ? "\"" : "";
        return;
    }
    }
}

}  // namespace

Completion completionAt(MatchHost& host, const std::string& typed) {
    Completion completion;
    const std::optional<TypedLine> line = typedLineOf(typed);
    if (!line) return completion;
    completion.from = line->current.start;
    completion.after = line->current.quoted ? "\"" : " ";
    if (line->done.empty()) offer(completion, host.variableNames(), line->current.text);
    for (const HostCommand& command : hostCommands()) {
        if (command.takesVariable) continue;
        const std::vector<std::string> name = wordsOf(command.name);
        const std::size_t shared =
            name.size() < line->done.size() ? name.size() : line->done.size();
        bool spelled = true;
        for (std::size_t i = 0; i < shared; ++i) spelled = spelled && name[i] == line->done[i].text;
        if (!spelled) continue;
        if (name.size() > line->done.size()) {
            if (startsWith(name[shared], line->current.text))
                completion.candidates.push_back(name[shared]);
        } else {
            offerArguments(host, typed, *line, command, name.size(), completion);
        }
    }
    std::sort(completion.candidates.begin(), completion.candidates.end());
    completion.candidates.erase(
        std::unique(completion.candidates.begin(), completion.candidates.end()),
        completion.candidates.end());
    return completion;
}

std::string sharedStart(const std::vector<std::string>& candidates) {
    if (candidates.empty()) return {};
    std::string shared = candidates.front();
    for (const std::string& candidate : candidates) {
        std::size_t same = 0;
        while (same < shared.size() && same < candidate.size() && shared[same] == candidate[same])
            ++same;
        shared.resize(same);
    }
    return shared;
}
