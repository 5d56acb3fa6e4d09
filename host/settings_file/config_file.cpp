/*
 * Reads the settings file and merges changed values back into it, leaving the rest of its text
 * alone. parseConfig and mergedConfig both walk the text with forEachLine, configWordsOf and
 * isComment, so they agree on which lines are settings; a change to one of these helpers affects
 * reading and writing alike. saveConfig runs the whole sequence under a lock: read, merge, check
 * the size, replace.
 */
#include "config_file.h"

#include <cstdlib>
#include <filesystem>
#include <map>

#include "file_lock.h"
#include "pluginsdk/host/native_path.h"
#include "printable_text.h"
#include "whole_file.h"

namespace {

constexpr std::string_view Header = "# halvane-host settings: one NAME VALUE a line\n";

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Where one word of a line stands.
struct Word {
    // Offsets into the line, `end` one past the last byte. Offsets rather than text let
    // mergedConfig replace a value in its own copy of the line.
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The words of one line (without its line feed), from `from` on.
std::vector<Word> configWordsOf(std::string_view line, std::size_t from) {
    std::vector<Word> words;
    for (std::size_t at = from; at < line.size();) {
        if (isSpace(line[at])) {
            ++at;
            continue;
        }
        Word word{at, at};
        while (word.end < line.size() && !isSpace(line[word.end])) ++word.end;
        words.push_back(word);
        at = word.end;
    }
    return words;
}

std::string_view wordText(std::string_view line, const Word& word) {
    return line.substr(word.begin, word.end - word.begin);
}

// Calls `each(line, number, firstWord)` for each line of `text`, line feeds left out; the first
// word comes after the byte-order mark, if there is one.
template <typename Each>
void forEachLine(std::string_view text, Each each) {
    // 3 with a byte-order mark, otherwise 0. The mark stays in the line handed to `each`, so
    // mergedConfig writes it back, and only the search for words skips it.
    const std::size_t mark = text.size() - withoutByteOrderMark(text).size();
    int number = 0;
    // A line feed at the very end opens no further line: "a 1\n" is one line, and an empty text
    // has none.
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        ++number;
        each(text.substr(begin, end - begin), number, number == 1 ? mark : 0);
        begin = end + 1;
    }
}

bool isComment(std::string_view line, const std::vector<Word>& words) {
    // A `#` after leading spaces also makes a comment. The test for no words must come first, as
    // front() needs one.
    return words.empty() || line[words.front().begin] == '#';
}

}  // namespace

ConfigContents parseConfig(std::string_view text) {
    ConfigContents contents;
    forEachLine(text, [&](std::string_view line, int number, std::size_t from) {
        const std::vector<Word> words = configWordsOf(line, from);
        if (isComment(line, words)) return;
        if (words.size() != 2) {
            std::string shown(line.substr(from));
            // In a file with CR LF line ends the carriage return is still on the line, and the
            // message would echo it.
            if (!shown.empty() && shown.back() == '\r') shown.pop_back();
            contents.problems.push_back(
                {number, "expected NAME VALUE, found \"" + excerpt(shown) + "\""});
            return;
        }
        // Repeated names are all kept, each with its line number; choosing between them is left to
        // the reader of the entries.
        contents.entries.push_back(
            {std::string(wordText(line, words[0])), std::string(wordText(line, words[1])), number});
    });
    return contents;
}

ConfigContents readConfig(const std::string& path) {
    const FileContents file = readWholeFile(path, MostSettingsFileBytes);
    if (file.state == FileContents::State::Unreadable) {
        ConfigContents contents;
        contents.readable = false;
        contents.problems.push_back({0, "cannot read it: " + file.reason +
                                            "; its settings are not applied, and it is not "
                                            "written"});
        return contents;
    }
    return parseConfig(file.bytes);
}

bool isConfigWord(const std::string& text) {
    if (text.empty() || text.front() == '#') return false;
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the test below; as
        // unsigned they pass. The test refuses all that isSpace accepts and the line feed too, so
        // a saved value cannot split into two words or lines.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    return true;
}

std::string mergedConfig(std::string_view text, const ConfigValues& values,
                         const std::set<std::string>& changed) {
    const std::map<std::string, std::string> valueOf(values.begin(), values.end());
    std::set<std::string> named;
    // Only an empty text gets the header; a file with nothing but comments stays without it.
    std::string merged = text.empty() ? std::string(Header) : std::string();
    std::string lineEnd = "\n";
    forEachLine(text, [&](std::string_view line, int number, std::size_t from) {
        // The first line decides how added lines end. Existing lines keep their own ending,
        // because the carriage return is part of `line`.
        if (number == 1 && !line.empty() && line.back() == '\r') lineEnd = "\r\n";
        const std::vector<Word> words = configWordsOf(line, from);
        std::string kept(line);
        if (!isComment(line, words) && words.size() == 2) {
            const std::string name(wordText(line, words[0]));
            auto value = valueOf.find(name);
            if (value != valueOf.end()) {
                // Noted even when the variable has not changed, so that no second line is added
                // for it below. Its value in the file then stays, which may be one that another
                // host saved.
                named.insert(name);
                if (changed.count(name)) {
                    // Only the value's own bytes are replaced, so spacing survives: `speed   90 `
                    // given 100 becomes `speed   100 `.
                    kept.replace(words[1].begin, words[1].end - words[1].begin, value->second);
                }
            }
        }
        merged += kept;
        merged += '\n';
    });
    // The last line keeps what it had, or had not, at its end.
    if (!text.empty() && text.back() != '\n') merged.pop_back();
    for (const auto& [name, value] : values) {
        // Variables that no line names are added whether or not they are in `changed`.
        if (named.count(name)) continue;
        // Ends an unfinished last line before the first addition: "a 1" with a new b of 2 becomes
        // "a 1\nb 2\n".
        if (!merged.empty() && merged.back() != '\n') merged += lineEnd;
        merged += name + " " + value + lineEnd;
    }
    return merged;
}

void saveConfig(const std::string& path, const ConfigValues& values,
                const std::set<std::string>& changed,
                const std::function<void(const std::string& lockPath)>& waiting) {
    // Everything below works on the file a symbolic link leads to, so the link itself is not
    // replaced by a file.
    const std::string target = linkTarget(path);
    createFolderFor(target);
    // Held until the function returns, so that no other host that takes the lock can save between
    // the read and the replacement.
    FileLock lock(target, waiting);
    removeLeftoverReplacements(target);
    const FileContents now = readWholeFile(target, MostSettingsFileBytes);
    // Thrown before anything is merged; going on would write a file without the settings that
    // could not be read.
    if (now.state == FileContents::State::Unreadable)
        throw FileError("cannot read " + target + ": " + now.reason);
    const std::string merged = mergedConfig(now.bytes, values, changed);
    // A file past the limit would be refused at the next start, and every setting in it lost.
    if (merged.size() > MostSettingsFileBytes)
        throw FileError(target + " would hold " + std::to_string(merged.size()) +
                        " bytes, more than the " + std::to_string(MostSettingsFileBytes) +
                        " a settings file may hold");
    FileReplacement replacement(target);
    replacement.write(merged.data(), merged.size());
    replacement.commit();
}

std::optional<std::string> defaultConfigPath() {
    std::filesystem::path folder;
#if defined(_WIN32)
    const wchar_t* appData = _wgetenv(L"APPDATA");
    // An empty variable counts as unset.
    if (!appData || !*appData) return std::nullopt;
    folder = appData;
#else
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG_CONFIG_HOME is passed over for HOME: with `conf` and /home/user the folder is
    // /home/user/.config.
    if (xdg && *xdg == '/') {
        folder = xdg;
    } else if (home && *home) {
        folder = std::filesystem::path(home) / ".config";
    } else {
        return std::nullopt;
    }
#endif
    return pluginsdk::utf8FromPath(folder / "halvane-host" / "config.cfg");
}

std::string historyPathBeside(const std::string& settingsPath) {
    std::filesystem::path path = pluginsdk::pathFromUtf8(settingsPath);
    // A settings file that ends in .history already keeps it; the history gets a second ending.
    if (path.extension() == ".history") return settingsPath + ".history";
    // A name without an ending gains one: `settings` gives `settings.history`.
    return pluginsdk::utf8FromPath(path.replace_extension(".history"));
}
