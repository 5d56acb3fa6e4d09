/*
 * Reads and writes the settings file, a text of NAME VALUE lines, and finds its default place.
 * Reading is lenient: a line that does not fit becomes a problem with its number, and the other
 * lines still count. Writing goes to a sibling file that is flushed and then renamed over the
 * target, so a failed write leaves the old settings in place.
 */
#include "config_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#if defined(_WIN32)
#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  include <io.h>
#  include <windows.h>
#else
#  include <unistd.h>
#endif

namespace {

// Starts with '#', so readConfig skips it as a comment.
constexpr const char* Header = "# halvane-host settings: one NAME VALUE a line\n";

std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// Reads errno, so it must be called right after the call that failed.
[[noreturn]] void fail(const std::string& what, const std::string& path) {
    throw std::runtime_error("cannot " + what + " " + path + ": " + std::strerror(errno));
}

// Pushes the file's bytes to the disk before it is renamed into place.
bool flushToDisk(std::FILE* file) {
    // fflush hands the C library's buffer to the system; only then can the sync below reach those
    // bytes.
    if (std::fflush(file) != 0) return false;
#if defined(_WIN32)
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

void replaceFile(const std::string& from, const std::string& to) {
#if defined(_WIN32)
    // Replacing an existing file has to be asked for here; the failure code is in GetLastError,
    // not errno, hence no fail().
    if (!MoveFileExA(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        throw std::runtime_error("cannot replace " + to + ": error " +
                                 std::to_string(GetLastError()));
    }
#else
    if (std::rename(from.c_str(), to.c_str()) != 0) fail("replace", to);
#endif
}

}  // namespace

ConfigContents readConfig(const std::string& path) {
    ConfigContents contents;
    std::error_code missing;
    // A file that does not exist yields no entries and no problem.
    if (!std::filesystem::exists(path, missing)) return contents;
    std::ifstream file(path);
    if (!file) {
        contents.problems.push_back({0, "cannot read " + path});
        return contents;
    }
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        // wordsOf drops a '\r' as white space anyway; removing it here keeps it out of the line
        // quoted in a problem.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> words = wordsOf(line);
        // A '#' counts only at the start of the first word: "volume 3 # loud" has four words and
        // becomes a problem.
        if (words.empty() || words.front().front() == '#') continue;
        if (words.size() != 2) {
            contents.problems.push_back(
                {number, path + ": expected NAME VALUE, found \"" + line + "\""});
            continue;
        }
        // A repeated name is kept as a further entry, in file order.
        contents.entries.push_back({words[0], words[1], number});
    }
    return contents;
}

void writeConfigAtomically(const std::string& path,
                           const std::vector<std::pair<std::string, std::string>>& values) {
    const std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
    // In the same folder as the target, so that the rename stays within one file system.
    const std::string fresh = path + ".new";
    std::FILE* file = std::fopen(fresh.c_str(), "wb");
    if (!file) fail("create", fresh);
    std::string text = Header;
    for (const auto& [name, value] : values) text += name + " " + value + "\n";
    const bool written =
        std::fwrite(text.data(), 1, text.size(), file) == text.size() && flushToDisk(file);
    // fclose stands first so that the file is closed even after a failed write, and its own
    // failure counts too.
    if (std::fclose(file) != 0 || !written) {
        const std::string reason = std::strerror(errno);
        std::remove(fresh.c_str());
        throw std::runtime_error("cannot write " + fresh + ": " + reason);
    }
    replaceFile(fresh, path);
}

std::optional<std::string> defaultConfigPath() {
    std::filesystem::path folder;
#if defined(_WIN32)
    const char* appData = std::getenv("APPDATA");
    if (!appData || !*appData) return std::nullopt;
    folder = appData;
#else
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG_CONFIG_HOME is passed over for HOME: "/home/u" gives
    // "/home/u/.config/halvane-host/config.cfg".
    if (xdg && *xdg == '/') {
        folder = xdg;
    } else if (home && *home) {
        folder = std::filesystem::path(home) / ".config";
    } else {
        return std::nullopt;
    }
#endif
    return (folder / "halvane-host" / "config.cfg").string();
}
