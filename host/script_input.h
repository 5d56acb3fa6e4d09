#pragma once

#include <fstream>
#include <istream>
#include <optional>
#include <string>

// Where a match's script comes from: the file named on the command line, or standard input, read
// as bytes (no line-end or end-of-file translation).
class ScriptInput {
public:
    // Throws std::runtime_error, with the reason, for a file that cannot be read or a folder.
    explicit ScriptInput(const std::optional<std::string>& path);

    std::istream& stream();
    // Standard input is a terminal: a player types the commands.
    bool interactive() const { return interactive_; }

private:
    std::ifstream file_;
    bool fromFile_ = false;
    bool interactive_ = false;
};
