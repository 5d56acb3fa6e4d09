#pragma once

#include <istream>
#include <string>

#include "match_host.h"
#include "observation_log.h"

// The host's console for a match script: one command a line (hostCommands() lists them), `#`
// starts a comment, a double-quoted text is one word. Lines are byte strings of any content.
class ScriptConsole {
public:
    ScriptConsole(MatchHost& host, ObservationLog& log);

    // Runs the script's lines in order; the first line that cannot be carried out is reported with
    // its number and ends the run. True when every line ran.
    bool run(std::istream& script);
    // A player at the console: a prompt before each line; a line that cannot be carried out is
    // reported with its number, and the next one is read. Ends with the input.
    void converse(std::istream& input, std::ostream& prompts);

    static constexpr const char* Prompt = "> ";

private:
    // Carries out one line (a byte-order mark before the first is skipped); false once a line
    // that could not be carried out has been reported.
    bool perform(const std::string& line, int number);

    MatchHost& host_;
    ObservationLog& log_;
};
