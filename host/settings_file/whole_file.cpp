/*
 * Handles the names around a file that is replaced whole: it makes names for new versions, follows
 * symbolic links to the file meant, creates its folder and clears away leftovers. newFileName and
 * makerOf must agree on the form of a name, since removeLeftoverReplacements deletes by what
 * makerOf recognises. Questions about processes and open files go to the functions declared in
 * whole_file_platform.h.
 */
#include "whole_file.h"

#include <atomic>
#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "pluginsdk/host/native_path.h"
#include "whole_file_platform.h"

namespace fs = std::filesystem;
using pluginsdk::pathFromUtf8;
using pluginsdk::utf8FromPath;
using whole_file::processRuns;
using whole_file::standsForAnOpenFile;
using whole_file::thisProcess;

namespace {

// Past this many links in a row, a path is taken to go round in a circle.
constexpr int MostLinksFollowed = 40;

// A new file is named PATH.PROCESS-COUNT.tmp.
constexpr std::string_view NewFileEnd = ".tmp";

// Atomic, so that two threads replacing files at once get different names.
std::atomic<unsigned> newFileCount{0};

// The process that made the new file `name` beside `fileName`, when it is named as newFileName
// names them.
std::optional<unsigned long> makerOf(const std::string& name, const std::string& fileName) {
    if (name.size() <= fileName.size() + 1 + NewFileEnd.size() || name.rfind(fileName, 0) != 0 ||
        name[fileName.size()] != '.' || !name.ends_with(NewFileEnd)) {
        return std::nullopt;
    }
    // For the file "a.cfg" and the name "a.cfg.1234-7.tmp" the middle is the 6 characters from
    // offset 6, "1234-7", and the maker is process 1234.
    const std::string_view middle = std::string_view(name).substr(
        fileName.size() + 1, name.size() - fileName.size() - 1 - NewFileEnd.size());
    const std::size_t dash = middle.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == middle.size())
        return std::nullopt;
    for (char c : middle.substr(dash + 1))
        if (c < '0' || c > '9') return std::nullopt;
    unsigned long process = 0;
    const auto [end, error] = std::from_chars(middle.data(), middle.data() + dash, process);
    // Rejects a number too large for the type and one with other characters before the dash.
    if (error != std::errc() || end != middle.data() + dash) return std::nullopt;
    return process;
}

}  // namespace

std::string whole_file::newFileName(const std::string& path) {
    return path + "." + std::to_string(thisProcess()) + "-" + std::to_string(++newFileCount) +
           std::string(NewFileEnd);
}

std::string linkTarget(const std::string& path) {
    fs::path at = pathFromUtf8(path);
    for (int links = 0;; ++links) {
        if (standsForAnOpenFile(at)) return at.string();
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(at, error))) return utf8FromPath(at);
        // The check comes before following, so 40 links are followed and a 41st throws.
        if (links == MostLinksFollowed)
            throw FileError("cannot follow " + path + ": too many symbolic links");
        const fs::path next = fs::read_symlink(at, error);
        if (error) throw FileError("cannot follow " + path + ": " + error.message());
        // A relative target counts from the link's own folder: /a/b pointing to c leads to /a/c.
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
}

void createFolderFor(const std::string& path) {
    const fs::path folder = pathFromUtf8(path).parent_path();
    if (folder.empty()) return;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        throw FileError("cannot create the folder " + utf8FromPath(folder) + ": " +
                        error.message());
}

void removeLeftoverReplacements(const std::string& path) {
    const fs::path file = pathFromUtf8(path);
    const std::string fileName = utf8FromPath(file.filename());
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::optional<unsigned long> maker =
            makerOf(utf8FromPath(entry->path().filename()), fileName);
        // A process that runs, this one included, may still be writing its new file.
        if (!maker || *maker == thisProcess() || processRuns(*maker)) continue;
        std::error_code ignored;
        // A file that cannot be removed stays for a later call.
        if (entry->is_regular_file(ignored)) fs::remove(entry->path(), ignored);
    }
}
