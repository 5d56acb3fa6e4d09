/*
 * Reads a match script line by line and has each line carried out on the host. run and converse
 * share nextLine, which reads a line and records a failed read, and perform, which splits the
 * line, runs its command and turns anything thrown into a logged error. run stops at the first
 * line that fails, while converse goes on to the next; both end once a command has set quit_.
 */
#include "script_console.h"

#include <new>

#include "command_error.h"
#include "host_commands.h"
#include "pluginsdk/host/plugin_error.h"
#include "printable_text.h"
#include "script_words.h"

ScriptConsole::ScriptConsole(MatchHost& host, ObservationLog& log) : host_(host), log_(log) {}

bool ScriptConsole::run(std::istream& script) {
    int number = 0;
    for (std::string line; !quit_ && nextLine(script, line);) {
        if (!perform(line, ++number)) return false;
    }
    // Quitting, the end of the input and a failed read all leave the loop alike; only readFailed_
    // tells the last one apart.
    return !readFailed_;
}

bool ScriptConsole::converse(std::istream& input, std::ostream& prompts) {
    int number = 0;
    std::string line;
    // quit_ is tested first, so no prompt follows the command that quits. The flush shows the
    // prompt before the read blocks.
    while (!quit_ && prompts << Prompt << std::flush && nextLine(input, line))
        perform(line, ++number);
    if (!quit_) prompts << std::endl;  // the end of input leaves the cursor after the last prompt
    return !readFailed_;
}

bool ScriptConsole::nextLine(std::istream& input, std::string& line) {
    try {
        if (std::getline(input, line)) {
            ++lineCount_;
            return true;
        }
        // Without badbit, the failure to get a line is just the end of the input.
        if (!input.bad()) return false;
        log_.error("cannot read the script");
    } catch (const std::bad_alloc&) {
        // lineCount_ holds the lines read so far, so the one that failed is the next.
        log_.error("cannot read the script: its line " + std::to_string(lineCount_ + 1) +
                   " does not fit in memory");
    } catch (const std::exception& error) {
        log_.error(error.what());
    }
    readFailed_ = true;
    return false;
}

bool ScriptConsole::perform(const std::string& line, int number) {
    // Lives until perform returns, handlers included, so the errors logged below carry the line
    // number too.
    const ObservationLog::ScriptLine scriptLine(log_, number);
    try {
        // A byte-order mark left in place would become part of the first word.
        const std::vector<ScriptWord> words =
            scriptWordsOf(number == 1 ? std::string(withoutByteOrderMark(line)) : line);
        if (words.empty()) return true;
        // When the command throws, quit_ keeps its value, and the report and the save below are
        // skipped.
        quit_ = !runCommand(host_, words);
        host_.reportGameWindowInFront();
        host_.saveChangedSettings();
        return true;
    } catch (const CommandError& error) {
        log_.error(error.message());
    } catch (const std::exception& error) {
        log_.error(error.what());
    } catch (...) {
        log_.error(pluginsdk::NoStdExceptionText);
    }
    return false;
}
