#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "script_words.h"

class MatchHost;

// One command of a match script. This table drives both the script console's dispatch and the
// command list of --help.
struct HostCommand {
    // The leading words that select the command ("window close"); empty for the commands that
    // start with the name of a console variable.
    const char* name;
    const char* syntax;  // as --help and the README show it
    const char* help;
    std::size_t fewestArguments;  // words after the name
    std::size_t mostArguments;
    // Given the words after the name, their count already checked.
    void (*run)(MatchHost& host, const std::string& variable,
                const std::vector<ScriptWord>& arguments);
};

constexpr std::size_t AnyNumber = static_cast<std::size_t>(-1);

const std::vector<HostCommand>& hostCommands();

// Carries out one line's words through the table; false when the line ends the session (quit).
// Throws CommandError for a command the table does not know, naming the commands or variables
// the word comes close to, or for a line that matches none of its forms.
bool runCommand(MatchHost& host, const std::vector<ScriptWord>& words);

// The commands as --help lists them, one or two lines each.
std::string commandHelpText();
