#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The host's settings file: one `NAME VALUE` a line; blank lines and lines starting with `#` are
// ignored. The host owns the lines that name the saved variables it knows; every other line is the
// user's and stays as it is, in its place.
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
    // False when the file exists but cannot be read (a problem says why): it must not be written,
    // or the settings in it would be lost.
    bool readable = true;
    std::vector<ConfigEntry> entries;  // in file order; a later line for the same name wins
    std::vector<ConfigProblem> problems;
};

// Variables and their values, in the order the host registered them.
using ConfigValues = std::vector<std::pair<std::string, std::string>>;

// The most a settings file may hold; a larger one is not read, nor written.
inline constexpr std::size_t MostSettingsFileBytes = std::size_t{4} << 20;

// A byte-order mark before the first line is skipped; a malformed line is a problem, and the lines
// around it are still read.
ConfigContents parseConfig(std::string_view text);
// A file that does not exist reads as empty; anything but a regular file of at most
// MostSettingsFileBytes is unreadable.
ConfigContents readConfig(const std::string& path);

// Whether `text` can stand as a name or a value: one word of printable bytes, not a comment.
bool isConfigWord(const std::string& text);

// `text` with the variables in `changed` given their value from `values` on every line that names
// them, and a line at the end for each variable of `values` that no line names; every other byte as
// it was. A new file starts with a line that says what it is.
std::string mergedConfig(std::string_view text, const ConfigValues& values,
                         const std::set<std::string>& changed);

// Merges into the file at `path`, symbolic links followed, while holding its lock: the file is read
// as it is then (another host may have saved meanwhile) and replaced whole (whole_file.h). Creates
// missing folders, and removes what saves of processes that no longer run left beside the file.
// `waiting` hears of a lock that another program holds for long (FileLock). Throws FileError,
// leaving the file as it was; a file that cannot be read is not written.
void saveConfig(const std::string& path, const ConfigValues& values,
                const std::set<std::string>& changed,
                const std::function<void(const std::string& lockPath)>& waiting = {});

// halvane-host/config.cfg under the user's configuration folder: %APPDATA% on Windows, elsewhere
// XDG_CONFIG_HOME or ~/.config. Nullopt when the environment names no such folder.
std::optional<std::string> defaultConfigPath();

// Where the console keeps its history, beside the settings file at `settingsPath`: the same name
// ending in .history in place of its own ending (config.cfg, config.history).
std::string historyPathBeside(const std::string& settingsPath);
