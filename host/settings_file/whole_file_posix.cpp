// Files read and written whole, on POSIX systems.
#include "whole_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "whole_file_platform.h"

namespace fs = std::filesystem;

namespace {

// The descriptor that a name such as /dev/stdout, /dev/fd/N or /proc/self/fd/N stands for.
std::optional<int> descriptorNamed(const std::string& path) {
    // Normalised first, so that "/dev/../dev/stdout" gives 1 as "/dev/stdout" does.
    const std::string name = fs::path(path).lexically_normal().string();
    if (name == "/dev/stdin") return 0;
    if (name == "/dev/stdout") return 1;
    if (name == "/dev/stderr") return 2;
    const std::string prefixes[] = {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/",
                                    "/proc/" + std::to_string(getpid()) + "/fd/"};
    for (const std::string& prefix : prefixes) {
        if (name.rfind(prefix, 0) != 0) continue;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        int descriptor = -1;
        const auto [end, error] = std::from_chars(first, last, descriptor);
        // The rest must be a number to its end: "/dev/fd/3" gives 3, while "/dev/fd/3/x" names
        // something below it and gives none.
        if (first == last || error != std::errc() || end != last) return std::nullopt;
        return descriptor;
    }
    return std::nullopt;
}

// The links under /proc name open files, not paths: following one leads to a name such as
// "pipe:[123]" or to a file that another opening would not append to.
bool namesAnOpenFile(const fs::path& path) {
    return path.lexically_normal().string().rfind("/proc/", 0) == 0;
}
}  // namespace

namespace whole_file {

unsigned long thisProcess() {
    return static_cast<unsigned long>(getpid());
}

bool processRuns(unsigned long process) {
    // kill takes 0 for the caller's process group, and a number past the range of pid_t could turn
    // negative and mean a group too, so neither reaches it.
    if (process == 0 || process > static_cast<unsigned long>(INT32_MAX)) return false;
    // Signal 0 sends nothing and only checks; an error other than ESRCH, such as EPERM, does not
    // show that the process has ended.
    return kill(static_cast<pid_t>(process), 0) == 0 || errno != ESRCH;
}

bool standsForAnOpenFile(const fs::path& path) {
    return descriptorNamed(path.string()) || namesAnOpenFile(path);
}

}  // namespace whole_file

using whole_file::newFileName;
using whole_file::NewFileNameTries;

bool namesADescriptor(const std::string& path) {
    return descriptorNamed(path).has_value();
}

FileContents readWholeFile(const std::string& path, std::size_t mostBytes) {
    FileContents contents;
    // Not blocking: a pipe without a writer must not hold the program up.
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            contents.state = FileContents::State::Unreadable;
            contents.reason = std::strerror(errno);
        }
        return contents;
    }
    contents.state = FileContents::State::Unreadable;
    struct stat status {};
    // Asks the open descriptor, not the path, so the file checked is the one read even if the path
    // is replaced meanwhile.
    if (fstat(file, &status) != 0) {
        contents.reason = std::strerror(errno);
    } else if (S_ISDIR(status.st_mode)) {
        contents.reason = "it is a folder";
    } else if (!S_ISREG(status.st_mode)) {
        contents.reason = "it is not a regular file";
    } else if (static_cast<unsigned long long>(status.st_size) > mostBytes) {
        contents.reason = "it holds more than " + std::to_string(mostBytes) + " bytes";
    } else {
        contents.state = FileContents::State::Read;
    }
    char buffer[65536];
    while (contents.state == FileContents::State::Read) {
        const ssize_t got = read(file, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            contents.state = FileContents::State::Unreadable;
            contents.reason = std::strerror(errno);
            break;
        }
        if (got == 0) break;
        // The file may have grown since it was measured.
        if (static_cast<std::size_t>(got) > mostBytes - contents.bytes.size()) {
            contents.state = FileContents::State::Unreadable;
            contents.reason = "it holds more than " + std::to_string(mostBytes) + " bytes";
            break;
        }
        contents.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    if (contents.state != FileContents::State::Read) contents.bytes.clear();
    close(file);
    return contents;
}

struct FileReplacement::Native {
    int file = -1;
};

FileReplacement::FileReplacement(const std::string& path)
    : path_(path), native_(std::make_unique<Native>()) {
    // Must come before stat, which would follow /dev/stdout to a regular file when output is
    // redirected, and that file would then be replaced.
    if (const std::optional<int> descriptor = descriptorNamed(path)) {
        // A duplicate, so that closing it leaves the program's own descriptor open.
        native_->file = fcntl(*descriptor, F_DUPFD_CLOEXEC, 0);
        if (native_->file < 0)
            throw FileError("cannot write " + path + ": " + std::strerror(errno));
        return;
    }
    struct stat old {};
    const bool exists = stat(path.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        if (S_ISDIR(old.st_mode)) throw FileError("cannot write " + path + ": it is a folder");
        // A device, a pipe or a socket cannot be replaced, only written.
        native_->file = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (native_->file < 0)
            throw FileError("cannot write " + path + ": " + std::strerror(errno));
        return;
    }
    if (namesAnOpenFile(path)) {
        throw FileError("cannot write " + path +
                        ": it names an open file of another process, which is not replaced");
    }
    // Begins before the new file exists and, as a member, ends after the destructor's body has
    // removed it, so a deferred signal leaves no new file behind.
    saving_.emplace();
    for (int tries = 0; native_->file < 0; ++tries) {
        temporary_ = newFileName(path);
        // O_EXCL fails with EEXIST if the name is taken, and only that error leads to another
        // name.
        native_->file = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (native_->file < 0 && (errno != EEXIST || tries == NewFileNameTries)) {
            const std::string reason = std::strerror(errno);
            temporary_.clear();
            throw FileError("cannot write " + path + ": " + reason);
        }
    }
    // Passes on the permission bits without the file type: mode 0100644 gives 0644. A failure here
    // waits for commit, which then throws without renaming.
    if (exists && fchmod(native_->file, old.st_mode & 07777) != 0) failure_ = std::strerror(errno);
}

FileReplacement::~FileReplacement() {
    // After commit the file is -1, and after a successful one temporary_ is empty, so nothing is
    // closed twice or removed.
    if (native_->file >= 0) close(native_->file);
    if (!temporary_.empty()) unlink(temporary_.c_str());
}

void FileReplacement::write(const void* bytes, std::size_t size) {
    const auto* at = static_cast<const char*>(bytes);
    while (failure_.empty() && size > 0) {
        const ssize_t written = ::write(native_->file, at, size);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) {
            failure_ = std::strerror(errno);
            break;
        }
        // A write may take fewer bytes than asked: 60 of 100 leaves 40 to write from offset 60.
        at += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Call it once: a second call has no file to close and throws.
void FileReplacement::commit() {
    // The bytes must reach the disk before the rename, or a crash could leave the name on
    // incomplete contents. What is written directly skips this, since a pipe, for one, does not
    // support fsync.
    if (failure_.empty() && !temporary_.empty() && fsync(native_->file) != 0)
        failure_ = std::strerror(errno);
    // Closes even after a failure; close itself can report a write that failed late.
    if (close(native_->file) != 0 && failure_.empty()) failure_ = std::strerror(errno);
    native_->file = -1;
    if (failure_.empty() && !temporary_.empty() && rename(temporary_.c_str(), path_.c_str()) != 0)
        failure_ = std::strerror(errno);
    // If a new file was made, temporary_ still names it here, so the destructor removes it.
    if (!failure_.empty()) throw FileError("cannot write " + path_ + ": " + failure_);
    temporary_.clear();
}
