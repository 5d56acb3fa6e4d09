// halvane-host's script commands: one table, which --help prints and docs/host-program.md lists.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "command_line.h"
#include "host_commands.h"

namespace {

// The command syntaxes in the first column of docs/host-program.md's table of script commands:
// each text between backquotes, with `\|` read as `|`.
std::set<std::string> readmeCommands() {
    std::ifstream readme(HALVANE_HOST_PROGRAM_DOC);
    std::set<std::string> syntaxes;
    bool inTable = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind("| Command |", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        if (line.rfind("|", 0) != 0) break;
        const std::string cell = line.substr(1, line.find(" | ") - 1);
        for (std::size_t open = cell.find('`'); open != std::string::npos;) {
            const std::size_t close = cell.find('`', open + 1);
            std::string syntax = cell.substr(open + 1, close - open - 1);
            for (std::size_t at = syntax.find("\\|"); at != std::string::npos;
                 at = syntax.find("\\|", at + 1)) {
                syntax.erase(at, 1);
            }
            syntaxes.insert(syntax);
            open = cell.find('`', close + 1);
        }
    }
    return syntaxes;
}

TEST(HostCommands, TheReadmeListsTheCommandsOfTheTable) {
    std::set<std::string> table;
    for (const HostCommand& command : hostCommands()) table.insert(command.syntax);
    EXPECT_EQ(readmeCommands(), table);
}

// Whether some line of `usage` starts with `syntax`, followed by blanks (a line end among them)
// and `help` up to the end of a line.
bool listed(const std::string& usage, const std::string& syntax, const std::string& help) {
    const std::string line = "\n  " + syntax;
    for (std::size_t at = usage.find(line); at != std::string::npos;
         at = usage.find(line, at + 1)) {
        const std::size_t end = at + line.size();
        const std::size_t text = usage.find_first_not_of(" \n", end);
        if (text == end || text == std::string::npos) continue;
        if (usage.compare(text, help.size() + 1, help + "\n") == 0) return true;
    }
    return false;
}

TEST(HostCommands, HelpShowsEveryCommandWithItsHelpText) {
    const std::string usage = usageText();
    for (const HostCommand& command : hostCommands()) {
        EXPECT_TRUE(listed(usage, command.syntax, command.help)) << command.syntax;
    }
}

// A variable's commands start with the word that stands for its name.
TEST(HostCommands, EachNamedCommandIsSpelledOnceAndItsSyntaxStartsWithItsName) {
    std::set<std::string> names;
    for (const HostCommand& command : hostCommands()) {
        const std::string name = command.name;
        if (!command.takesVariable) {
            EXPECT_TRUE(names.insert(name).second) << name;
        }
        EXPECT_EQ(std::string(command.syntax).rfind(name, 0), 0u) << command.syntax;
        EXPECT_LE(command.fewestArguments, command.mostArguments) << name;
    }
}

}  // namespace
