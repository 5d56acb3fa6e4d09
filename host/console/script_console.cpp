/*
 * Carries out commands one line at a time, from a script or a player, and turns a line's failure
 * into a log entry. run and converse both pull lines through nextLine and hand them to perform
 * with a number counted from 1; run stops at the first failed line, converse goes on. quit_,
 * readFailed_ and lineCount_ are not reset between calls, so a console that has quit reads no
 * further line.
 */
#include "script_console.h"

#include <new>

#include "command_error.h"
#include "host_commands.h"
#include "pluginsdk/host/plugin_error.h"
#include "printable_text.h"
#include "script_input.h"
#include "script_words.h"

ScriptConsole::ScriptConsole(MatchHost& host, ObservationLog& log) : host_(host), log_(log) {}

namespace {

// The next line as std::getline reads it; false at the end of the input.
bool readLine(std::istream& input, std::string& line) {
    if (std::getline(input, line)) return true;
    // std::getline also fails at a plain end of input; badbit is what tells a broken read from it.
    if (!input.bad()) return false;
    throw ScriptReadError("cannot read the script");
}

}  // namespace

bool ScriptConsole::run(std::istream& script) {
    const LineReader read = [&](std::string& line) { return readLine(script, line); };
    int number = 0;
    for (std::string line; !quit_ && nextLine(read, line);) {
        if (!perform(line, ++number)) return false;
    }
    return !readFailed_;
}

bool ScriptConsole::converse(std::istream& input, std::ostream& prompts) {
    return converse(
        [&](std::string& line) {
            // A prompt that cannot be shown ends the session, as the end of input does.
            return prompts << Prompt << std::flush && readLine(input, line);
        },
        prompts);
}

bool ScriptConsole::converse(const LineReader& read, std::ostream& prompts) {
    int number = 0;
    std::string line;
    while (!quit_ && nextLine(read, line)) perform(line, ++number);
    if (!quit_) prompts << std::endl;  // the end of input leaves the cursor after the last prompt
    return !readFailed_;
}

bool ScriptConsole::nextLine(const LineReader& read, std::string& line) {
    try {
        if (read(line)) {
            ++lineCount_;
            return true;
        }
        return false;
    } catch (const std::bad_alloc&) {
        log_.error("cannot read the script: its line " + std::to_string(lineCount_ + 1) +
                   " does not fit in memory");
    } catch (const std::exception& error) {
        log_.error(error.what());
    }
    readFailed_ = true;
    return false;
}

bool ScriptConsole::perform(const std::string& line, int number) {
    // Declared outside the try so that it is still alive in the handlers, which log their errors
    // under it.
    const ObservationLog::ScriptLine scriptLine(log_, number);
    try {
        const std::vector<ScriptWord> words =
            scriptWordsOf(number == 1 ? std::string(withoutByteOrderMark(line)) : line);
        // A blank or comment-only line counts as carried out; runCommand reads words[0] and must
        // not get an empty list.
        if (words.empty()) return true;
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
