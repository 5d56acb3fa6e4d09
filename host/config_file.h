#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The host's settings file: one `NAME VALUE` a line; blank lines and lines starting with `#` are
// ignored.
struct ConfigEntry {
    std::string name;
    std::string value;
    int line = 0;
};

struct ConfigProblem {
    int line = 0;  // 0 when the file as a whole could not be read
    std::string message;
};

struct ConfigContents {
    std::vector<ConfigEntry> entries;  // in file order; a later line for the same name wins
    std::vector<ConfigProblem> problems;
};

// A file that does not exist reads as empty; a malformed line is a problem, and the lines around
// it are still read.
ConfigContents readConfig(const std::string& path);

// Writes a new file beside `path` and renames it over the old one, so that readers and a crash see
// either the old file or the new one whole. Creates missing folders. Throws std::runtime_error.
void writeConfigAtomically(const std::string& path,
                           const std::vector<std::pair<std::string, std::string>>& values);

// halvane-host/config.cfg under the user's configuration folder: %APPDATA% on Windows, elsewhere
// XDG_CONFIG_HOME or ~/.config. Nullopt when the environment names no such folder.
std::optional<std::string> defaultConfigPath();
