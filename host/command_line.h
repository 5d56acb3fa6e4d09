#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A command line that halvane-host cannot follow; what() says why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct HostOptions {
    // A file path, never a name for the library search: a bare NAME becomes ./NAME (on Windows, a
    // relative path becomes a full one). Default: the Halvane module beside the program.
    std::optional<std::string> modulePath;
    std::optional<std::string> configPath;  // default: the user's config file
    bool noConfig = false;
    bool json = false;
    std::optional<std::string> screenshotPath;
    std::optional<std::string> hoverLabel;
    std::optional<std::string> scriptPath;  // default: standard input
    bool help = false;
    bool version = false;
};

HostOptions parseCommandLine(int argc, const char* const argv[]);  // throws UsageError

// The program's arguments in UTF-8, its name first: on Windows taken from the command line in
// UTF-16, so that no code page stands between; elsewhere argv as it is.
std::vector<std::string> programArguments(int argc, char* argv[]);

// What --help prints.
std::string usageText();
