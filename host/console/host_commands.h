#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "script_words.h"

class MatchHost;

// What fills a command's arguments, for the console's completion.
enum class CompletedArgument {
    Nothing,
    CommandName,     // a command's first word
    EventShortName,  // one of the short names fire knows
    PageLabel,       // the label of a widget the page shows, its words up to the line's end
    PluginName,      // the plugin the host holds
};

// One command of a match script. This table drives both the script console's dispatch and the
// command list of --help.
struct HostCommand {
    // The leading words that select the command ("window close"); for a command that takes a
    // variable, the word that stands for the variable's name in its syntax.
    const char* name;
    // The command starts with the name of a console variable ("Halvane_Mode 2").
    bool takesVariable = false;
    const char* syntax;  // as --help and docs/host-program.md show it
    const char* help;
    std::size_t fewestArguments;  // words after the name
    std::size_t mostArguments;
    // What the console's completion offers for the words after the name.
    CompletedArgument completes = CompletedArgument::Nothing;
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

// The short names fire knows, in order.
std::vector<std::string> eventShortNameList();

// The first words of the commands that start with a word of their own, once each, in the table's
// order.
std::vector<std::string> commandNames();

// The commands as --help lists them, one or two lines each.
std::string commandHelpText();
