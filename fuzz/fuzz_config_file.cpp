// The settings file: its reading, and the merge of the host's values into it.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "config_file.h"
#include "pluginsdk/host/value_text.h"
#include "support/memory_file.h"
#include "support/property.h"

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool separates(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

struct Word {
    std::size_t begin;
    std::size_t end;
};

// The words of a line, after the byte-order mark on the first line.
std::vector<Word> wordsOfLine(std::string_view line, bool first) {
    std::size_t at = first && line.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
    std::vector<Word> words;
    while (at < line.size()) {
        if (separates(line[at])) {
            ++at;
            continue;
        }
        const std::size_t begin = at;
        while (at < line.size() && !separates(line[at])) ++at;
        words.push_back({begin, at});
    }
    return words;
}

// The lines of a text, line feeds left out; a final line feed ends the last line.
std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

// The variable a line sets: two words, the first no comment.
std::string nameSetBy(std::string_view line, bool first) {
    const std::vector<Word> words = wordsOfLine(line, first);
    if (words.size() != 2 || line[words[0].begin] == '#') return {};
    return std::string(line.substr(words[0].begin, words[0].end - words[0].begin));
}

bool sameProblems(const ConfigContents& a, const ConfigContents& b) {
    if (a.problems.size() != b.problems.size()) return false;
    for (std::size_t i = 0; i < a.problems.size(); ++i) {
        if (a.problems[i].line != b.problems[i].line ||
            a.problems[i].message != b.problems[i].message)
            return false;
    }
    return true;
}

bool sameEntries(const ConfigContents& a, const ConfigContents& b) {
    if (a.entries.size() != b.entries.size()) return false;
    for (std::size_t i = 0; i < a.entries.size(); ++i) {
        if (a.entries[i].name != b.entries[i].name || a.entries[i].value != b.entries[i].value ||
            a.entries[i].line != b.entries[i].line)
            return false;
    }
    return true;
}

// What a reading finds: every entry a NAME VALUE line of two words, in file order; the file read
// from disk as the text is read.
void checkReading(const std::string& text) {
    const ConfigContents contents = parseConfig(text);
    const std::vector<std::string> lines = linesOf(text);
    int lastLine = 0;
    for (const ConfigEntry& entry : contents.entries) {
        require(entry.line > lastLine && entry.line <= static_cast<int>(lines.size()),
                "entries come in file order");
        lastLine = entry.line;
        const std::string& line = lines[static_cast<std::size_t>(entry.line - 1)];
        require(nameSetBy(line, entry.line == 1) == entry.name, "an entry is its line's name");
        for (const std::string& word : {entry.name, entry.value}) {
            require(!word.empty() && std::none_of(word.begin(), word.end(), separates) &&
                        word.find('\n') == std::string::npos,
                    "an entry's name and value are words");
        }
        require(entry.name.front() != '#', "an entry's name is no comment");
    }
    for (const ConfigProblem& problem : contents.problems) {
        require(problem.line >= 1 && problem.line <= static_cast<int>(lines.size()),
                "a problem names a line of the file");
    }
    static MemoryFile file;
    file.hold(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const ConfigContents read = readConfig(file.path());
    require(read.readable && sameEntries(read, contents) && sameProblems(read, contents),
            "a file reads as its text");
}

struct Merge {
    std::string text;
    ConfigValues values;
    std::set<std::string> changed;
};

// The host's values: names taken from the text's lines, so that they meet, or new ones; values
// that are config words, as the console's are.
Merge mergeFrom(FuzzedDataProvider& input) {
    Merge merge;
    merge.text = input.ConsumeRandomLengthString();
    const std::vector<std::string> lines = linesOf(merge.text);
    std::set<std::string> names;
    for (int count = input.ConsumeIntegralInRange(0, 4); count > 0; --count) {
        std::string name = "halvaneVariable" + std::to_string(count);
        const auto line = input.ConsumeIntegral<std::uint8_t>();
        if (line < lines.size()) {
            const std::string named = nameSetBy(lines[line], line == 0);
            if (isConfigWord(named)) name = named;
        }
        std::string value = input.ConsumeRandomLengthString(16);
        if (!isConfigWord(value))
            value = pluginsdk::numberText(input.ConsumeFloatingPoint<double>());
        if (!names.insert(name).second) continue;
        merge.values.emplace_back(name, value);
        if (input.ConsumeBool()) merge.changed.insert(name);
    }
    return merge;
}

void checkMerge(const Merge& merge) {
    const std::string merged = mergedConfig(merge.text, merge.values, merge.changed);
    const std::vector<std::string> before = linesOf(merge.text);
    const std::vector<std::string> after = linesOf(merged);
    // A new file starts with a line that says what it is.
    const std::size_t offset = merge.text.empty() ? 1 : 0;
    if (merge.text.empty())
        require(!after.empty() && after[0].starts_with("#"), "a new file says what it is");
    require(after.size() >= before.size() + offset, "the merge keeps every line");

    const bool crlf = !before.empty() && !before[0].empty() && before[0].back() == '\r';
    const bool added = after.size() > before.size() + offset;
    std::set<std::string> named;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const std::string& old = before[i];
        std::string now = after[i + offset];
        // The last line, had it no line feed, takes the file's line end when lines follow it.
        if (i + 1 == before.size() && merge.text.back() != '\n' && added && crlf) {
            require(now.ends_with('\r'), "the last line takes the file's line end");
            now.pop_back();
        }
        const std::string name = nameSetBy(old, i == 0);
        std::string value;
        bool owned = false;
        for (const auto& [variable, newValue] : merge.values) {
            if (variable == name) {
                owned = true;
                value = newValue;
            }
        }
        if (owned) named.insert(name);
        if (!owned || !merge.changed.count(name)) {
            require(now == old, "the merge keeps every line it does not change: " + old);
            continue;
        }
        const Word word = wordsOfLine(old, i == 0)[1];
        require(now == old.substr(0, word.begin) + value + old.substr(word.end),
                "a changed variable's line takes its value in place: " + old);
    }
    // Then a line for each variable no line names, in the host's order.
    std::size_t at = before.size() + offset;
    for (const auto& [name, value] : merge.values) {
        if (named.count(name)) continue;
        require(at < after.size() && after[at] == name + " " + value + (crlf ? "\r" : ""),
                "a variable no line names gets a line at the end: " + name);
        ++at;
    }
    require(at == after.size(), "the merge adds no other line");
    require(merged.empty() || merged.back() == '\n' || merge.values.size() == named.size(),
            "an added line ends with a line end");

    // The last line, should it gain a carriage return, echoes it in its problem.
    const ConfigContents original = parseConfig(merge.text);
    const ConfigContents result = parseConfig(merged);
    require(original.problems.size() == result.problems.size(),
            "the merge adds and removes no malformed line");
    for (std::size_t i = 0; i < original.problems.size(); ++i) {
        const ConfigProblem& problem = original.problems[i];
        require(problem.line == result.problems[i].line &&
                    (problem.message == result.problems[i].message ||
                     problem.line == static_cast<int>(before.size())),
                "the merge keeps each malformed line where it was");
    }
    require(mergedConfig(merged, merge.values, merge.changed) == merged,
            "merging the same values again changes nothing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkReading(std::string(reinterpret_cast<const char*>(data), size));
    FuzzedDataProvider input(data, size);
    checkMerge(mergeFrom(input));
    return 0;
}
