#include "script_console.h"

#include <map>

#include "pluginsdk/game_facts.h"
#include "printable_text.h"

namespace {

// Splits a line into words: whitespace separates them, a double-quoted text is one word, and `#`
// outside quotes ends the line.
std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++at;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            const std::size_t end = line.find('"', at + 1);
            if (end == std::string::npos)
                throw CommandError("unterminated quote in " + excerpt(line));
            words.push_back(line.substr(at + 1, end - at - 1));
            at = end + 1;
        } else {
            std::size_t end = at;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' &&
                   line[end] != '\r' && line[end] != '"' && line[end] != '#') {
                ++end;
            }
            words.push_back(line.substr(at, end - at));
            at = end;
        }
    }
    return words;
}

// The words after the first `skip`, joined by single spaces: a label or title.
std::string restOf(const std::vector<std::string>& words, std::size_t skip) {
    std::string text;
    for (std::size_t i = skip; i < words.size(); ++i) {
        if (i > skip) text += ' ';
        text += words[i];
    }
    return text;
}

const std::map<std::string, const char*>& eventShortNames() {
    static const std::map<std::string, const char*> names{
        {"kickoff", GameFacts::KickoffCountdownBegins},
        {"join", GameFacts::OnlineJoinStarts},
        {"start", GameFacts::TeamBeginsPlay},
    };
    return names;
}

void expectWords(const std::vector<std::string>& words, std::size_t count,
                 const std::string& usage) {
    if (words.size() != count) throw CommandError("malformed command, expected: " + usage);
}

}  // namespace

ScriptConsole::ScriptConsole(MatchHost& host, ObservationLog& log) : host_(host), log_(log) {}

bool ScriptConsole::run(std::istream& script) {
    int number = 0;
    for (std::string line; std::getline(script, line);) {
        if (!perform(line, ++number)) return false;
    }
    return true;
}

void ScriptConsole::converse(std::istream& input, std::ostream& prompts) {
    int number = 0;
    std::string line;
    while (prompts << Prompt << std::flush && std::getline(input, line)) perform(line, ++number);
    prompts << std::endl;  // the end of input leaves the cursor after the last prompt
}

bool ScriptConsole::perform(const std::string& line, int number) {
    try {
        const std::vector<std::string> words =
            wordsOf(number == 1 ? std::string(withoutByteOrderMark(line)) : line);
        if (words.empty()) return true;
        execute(words);
        host_.settle();
        return true;
    } catch (const CommandError& error) {
        log_.error(number, error.message());
    } catch (const std::exception& error) {
        log_.error(number, error.what());
    }
    return false;
}

void ScriptConsole::execute(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    if (command == "cvars") {
        expectWords(words, 1, "cvars");
        host_.listVariables();
    } else if (command == "online") {
        expectWords(words, 2, "online on|off");
        if (words[1] != "on" && words[1] != "off") {
            throw CommandError("malformed value \"" + excerpt(words[1]) +
                               "\" for online: expected on or off");
        }
        host_.setOnline(words[1] == "on");
    } else if (command == "window") {
        if (words.size() >= 2 && words[1] == "open") {
            host_.openGameWindow(words.size() == 2 ? GameFacts::MainWindowTitle : restOf(words, 2));
        } else if (words.size() == 2 && words[1] == "close") {
            host_.closeGameWindow();
        } else {
            throw CommandError("malformed command, expected: window open [TITLE] | window close");
        }
    } else if (command == "fire") {
        if (words.size() < 2)
            throw CommandError("malformed command, expected: fire kickoff|join|start|\"EVENT\"");
        const std::string name = restOf(words, 1);
        auto shortName = eventShortNames().find(name);
        host_.fire(shortName != eventShortNames().end() ? shortName->second : name);
    } else if (command == "page") {
        expectWords(words, 1, "page");
        host_.drawPage();
    } else if (command == "hover" || command == "click") {
        if (words.size() < 2)
            throw CommandError("malformed command, expected: " + command + " LABEL");
        if (command == "hover") {
            host_.hover(restOf(words, 1));
        } else {
            host_.click(restOf(words, 1));
        }
    } else if (command == "reload") {
        expectWords(words, 1, "reload");
        host_.reload();
    } else if (command == "unload") {
        expectWords(words, 1, "unload");
        host_.unload();
    } else if (host_.isVariable(command)) {
        if (words.size() == 1) {
            host_.printVariable(command);
        } else {
            expectWords(words, 2, command + " VALUE");
            host_.setVariable(command, words[1]);
        }
    } else {
        throw CommandError("unknown command \"" + excerpt(command) + "\"");
    }
}
