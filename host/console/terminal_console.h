#pragma once

#include <istream>
#include <optional>
#include <string>

#include "match_host.h"
#include "script_console.h"

// A player at a terminal on standard input, the prompts on standard error. Where the system has
// editline (not on Windows) and standard error is a terminal too, the lines are read through it:
// line editing, a history kept in the file `historyPath` (none: for this session only), Tab
// completion from the command table and the host's state (console_completion.h), Ctrl-L clears
// the screen, and ~/.editrc is read. Elsewhere the terminal's own line editing serves, and
// `input` is read. Returns as ScriptConsole::converse does.
bool converseAtTerminal(ScriptConsole& console, MatchHost& host, std::istream& input,
                        const std::optional<std::string>& historyPath);
