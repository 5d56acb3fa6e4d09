#pragma once

#include <istream>
#include <string>
#include <vector>

#include "match_host.h"
#include "observation_log.h"

// The host's console for a match script: one command a line, `#` starts a comment, a double-quoted
// text is one word.
//
//   NAME VALUE | NAME | cvars            set, print, list console variables
//   online on|off                        what IsInOnlineGame answers
//   window open [TITLE] | window close   the game's window
//   fire kickoff|join|start|"EVENT"      one game event
//   page | hover LABEL | click LABEL     one frame of the settings page, or a mouse on a widget
//   reload | unload                      the plugin
class ScriptConsole {
public:
    ScriptConsole(MatchHost& host, ObservationLog& log);

    // Runs the script's lines in order; the first line that cannot be carried out is reported with
    // its number and ends the run. True when every line ran.
    bool run(std::istream& script);

private:
    void execute(const std::vector<std::string>& words);

    MatchHost& host_;
    ObservationLog& log_;
};
