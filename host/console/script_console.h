#pragma once

#include <functional>
#include <istream>
#include <string>

#include "match_host.h"
#include "observation_log.h"

// The host's console for a match script: one command a line (hostCommands() lists them), `#`
// starts a comment, a double-quoted text is one word. Lines are byte strings of any content.
class ScriptConsole {
public:
    ScriptConsole(MatchHost& host, ObservationLog& log);

    // Runs the script's lines in order, up to a quit; the first line that cannot be carried out is
    // reported with its number and ends the run, and so does a script that cannot be read on. True
    // when every line ran.
    bool run(std::istream& script);
    // A player at the console: a prompt before each line; a line that cannot be carried out is
    // reported with its number, and the next one is read. Ends with the input or a quit; false when
    // the input could not be read on.
    bool converse(std::istream& input, std::ostream& prompts);

    // The next line of a player's input, its prompt shown; false at the end of the input. Throws
    // ScriptReadError (script_input.h) when the input cannot be read on.
    using LineReader = std::function<bool(std::string& line)>;
    // As converse above, the lines from `read`; `prompts` is where its prompts went.
    bool converse(const LineReader& read, std::ostream& prompts);

    static constexpr const char* Prompt = "> ";

private:
    // Carries out one line (a byte-order mark before the first is skipped); false once a line
    // that could not be carried out has been reported.
    bool perform(const std::string& line, int number);
    // The next line from `read`; false at the end of the input, and when it cannot be read on,
    // which is reported and remembered in readFailed_.
    bool nextLine(const LineReader& read, std::string& line);

    MatchHost& host_;
    ObservationLog& log_;
    bool readFailed_ = false;
    bool quit_ = false;
    int lineCount_ = 0;
};
