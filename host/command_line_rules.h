#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

// The rules that halvane-host and halvane-validate both follow, on CLI11:
// - an option's value follows it as the next argument or after "=" (`--seed 7`, `--seed=7`);
// - an option that takes one value is given at most once, a list option (listOption) as often as
//   wished, each time with one value; a flag may be repeated;
// - `--` ends the options: every argument after it is positional, one that starts with '-' too;
// - `-h` and `--help` ask for the help text;
// - a mistake is a UsageError, which names the option and echoes what was given escaped.

// A command line that the program cannot follow; what() says why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Sets up `app` to follow the rules. `synopsis` is the help text's first lines, "usage: ...".
void followCommandLineRules(CLI::App& app, const std::string& synopsis);

// `option`, which takes one value each time it is given, as a list option.
CLI::Option* listOption(CLI::Option* option);

struct ParsedArguments {
    bool help = false;
    std::vector<std::string> surplus;  // positional arguments past those the program takes
};

// Parses `arguments`, the program's name not among them. Throws UsageError.
ParsedArguments parseArguments(CLI::App& app, const std::vector<std::string>& arguments);

// A value from the command line as a message echoes it: cut short, control bytes escaped.
std::string echoed(const std::string& text);
