#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <streambuf>
#include <string>

// The longest line a script may have.
inline constexpr std::size_t MostScriptLineBytes = std::size_t{4} << 20;

// A script that could not be read on: a failed read, or a line longer than MostScriptLineBytes.
// what() names the script and says why.
class ScriptReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a match's script comes from: the file named on the command line, or standard input, read
// as bytes (no line-end or end-of-file translation). Its stream throws ScriptReadError from
// std::getline when a read fails, so that a failed read is never taken for the end of the script.
class ScriptInput {
public:
    // Throws std::runtime_error, with the reason, for a file that cannot be read, a folder, or a
    // standard input that was closed when the program started.
    ScriptInput(const std::optional<std::string>& path, bool standardInputClosed);
    ~ScriptInput();
    ScriptInput(const ScriptInput&) = delete;
    ScriptInput& operator=(const ScriptInput&) = delete;

    std::istream& stream() { return stream_; }
    // Standard input is a terminal: a player types the commands.
    bool interactive() const { return interactive_; }

private:
    class Buffer;
    std::unique_ptr<Buffer> buffer_;
    std::istream stream_;
    bool interactive_ = false;
};
