#include "script_console.h"

#include "command_error.h"
#include "host_commands.h"
#include "printable_text.h"
#include "script_words.h"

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
    const ObservationLog::ScriptLine scriptLine(log_, number);
    try {
        const std::vector<std::string> words =
            wordsOf(number == 1 ? std::string(withoutByteOrderMark(line)) : line);
        if (words.empty()) return true;
        runCommand(host_, words);
        host_.reportGameWindowInFront();
        host_.saveChangedSettings();
        return true;
    } catch (const CommandError& error) {
        log_.error(error.message());
    } catch (const std::exception& error) {
        log_.error(error.what());
    }
    return false;
}
