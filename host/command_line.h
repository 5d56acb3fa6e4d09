#pragma once

#include <optional>
#include <string>
#include <vector>

#include "command_line_rules.h"

struct HostOptions {
    // A file path, never a name for the library search: a bare NAME becomes ./NAME (on Windows, a
    // relative path becomes a full one). Default: the Halvane module beside the program.
    std::optional<std::string> modulePath;
    std::optional<std::string> configPath;  // default: the user's config file
    bool noConfig = false;
    bool json = false;
    std::optional<std::string> screenshotPath;  // StandardStreamName: standard output
    std::optional<std::string> hoverLabel;
    std::optional<std::string> scriptPath;  // default, and for StandardStreamName: standard input
    bool help = false;
    bool version = false;
};

// "-" for a script or a picture: standard input or output, as other tools take it. "./-" names a
// file of that name.
inline constexpr const char* StandardStreamName = "-";

HostOptions parseCommandLine(int argc, const char* const argv[]);  // throws UsageError

// The program's arguments in UTF-8, its name first: on Windows taken from the command line in
// UTF-16, so that no code page stands between; elsewhere argv as it is.
std::vector<std::string> programArguments(int argc, char* argv[]);

// What --help prints: the options, the script commands and the exit statuses.
std::string usageText();
