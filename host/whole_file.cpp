#include "whole_file.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#  include "system_error_text.h"
#else
#  include <fcntl.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// Past this many links in a row, a path is taken to go round in a circle.
constexpr int MostLinksFollowed = 40;

// Tries so many names for the new file before giving up.
constexpr int NewFileNameTries = 100;

// Shared by all replacements in this process and atomic, so that two threads replacing the same
// path at once get different names.
std::atomic<unsigned> newFileCount{0};

std::string newFileName(const std::string& path) {
#if defined(_WIN32)
    const unsigned long process = GetCurrentProcessId();
#else
    const auto process = static_cast<unsigned long>(getpid());
#endif
    return path + "." + std::to_string(process) + "-" + std::to_string(++newFileCount) + ".tmp";
}

}  // namespace

std::string linkTarget(const std::string& path) {
    fs::path at(path);
    for (int links = 0;; ++links) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(at, error))) return at.string();
        if (links == MostLinksFollowed)
            throw FileError("cannot follow " + path + ": too many symbolic links");
        const fs::path next = fs::read_symlink(at, error);
        if (error) throw FileError("cannot follow " + path + ": " + error.message());
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
}

void createFolderFor(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) return;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        throw FileError("cannot create the folder " + folder.string() + ": " + error.message());
}

#if defined(_WIN32)

FileContents readWholeFile(const std::string& path) {
    FileContents contents;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        contents.state = FileContents::State::Unreadable;
        contents.reason = "it is a folder";
        return contents;
    }
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            contents.state = FileContents::State::Unreadable;
            contents.reason = systemErrorText(error);
        }
        return contents;
    }
    contents.state = FileContents::State::Read;
    char buffer[65536];
    for (DWORD got = 0;;) {
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
            contents.state = FileContents::State::Unreadable;
            contents.reason = systemErrorText(GetLastError());
            contents.bytes.clear();
            break;
        }
        if (got == 0) break;
        contents.bytes.append(buffer, got);
    }
    CloseHandle(file);
    return contents;
}

struct FileReplacement::Native {
    HANDLE file = INVALID_HANDLE_VALUE;
};

FileReplacement::FileReplacement(const std::string& path)
    : path_(path), native_(std::make_unique<Native>()) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw FileError("cannot write " + path + ": it is a folder");
    for (int tries = 0; native_->file == INVALID_HANDLE_VALUE; ++tries) {
        temporary_ = newFileName(path);
        native_->file = CreateFileA(temporary_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        const DWORD error = GetLastError();
        if (native_->file == INVALID_HANDLE_VALUE &&
            (error != ERROR_FILE_EXISTS || tries == NewFileNameTries)) {
            throw FileError("cannot write " + path + ": " + systemErrorText(error));
        }
    }
}

FileReplacement::~FileReplacement() {
    if (native_->file != INVALID_HANDLE_VALUE) CloseHandle(native_->file);
    if (!temporary_.empty()) DeleteFileA(temporary_.c_str());
}

void FileReplacement::write(const void* bytes, std::size_t size) {
    const auto* at = static_cast<const char*>(bytes);
    while (failure_.empty() && size > 0) {
        // WriteFile takes a 32-bit length, so larger data goes in pieces of at most 1 GiB: 2.5 GiB
        // takes writes of 1, 1 and 0.5 GiB.
        const DWORD chunk = size > 1u << 30 ? DWORD{1} << 30 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(native_->file, at, chunk, &written, nullptr)) {
            failure_ = systemErrorText(GetLastError());
        }
        at += written;
        size -= written;
    }
}

void FileReplacement::commit() {
    if (failure_.empty() && !FlushFileBuffers(native_->file))
        failure_ = systemErrorText(GetLastError());
    if (!CloseHandle(native_->file) && failure_.empty()) failure_ = systemErrorText(GetLastError());
    native_->file = INVALID_HANDLE_VALUE;
    if (failure_.empty() && !MoveFileExA(temporary_.c_str(), path_.c_str(),
                                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        failure_ = systemErrorText(GetLastError());
    }
    if (!failure_.empty()) throw FileError("cannot write " + path_ + ": " + failure_);
    temporary_.clear();
}

#else

FileContents readWholeFile(const std::string& path) {
    FileContents contents;
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            contents.state = FileContents::State::Unreadable;
            contents.reason = std::strerror(errno);
        }
        return contents;
    }
    struct stat status {};
    if (fstat(file, &status) == 0 && S_ISDIR(status.st_mode)) {
        close(file);
        contents.state = FileContents::State::Unreadable;
        contents.reason = "it is a folder";
        return contents;
    }
    contents.state = FileContents::State::Read;
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(file, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            contents.state = FileContents::State::Unreadable;
            contents.reason = std::strerror(errno);
            contents.bytes.clear();
            break;
        }
        if (got == 0) break;
        contents.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    close(file);
    return contents;
}

struct FileReplacement::Native {
    int file = -1;
};

FileReplacement::FileReplacement(const std::string& path)
    : path_(path), native_(std::make_unique<Native>()) {
    struct stat old {};
    const bool exists = stat(path.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        if (S_ISDIR(old.st_mode)) throw FileError("cannot write " + path + ": it is a folder");
        // A device or a pipe cannot be replaced, only written.
        native_->file = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (native_->file < 0)
            throw FileError("cannot write " + path + ": " + std::strerror(errno));
        return;
    }
    for (int tries = 0; native_->file < 0; ++tries) {
        temporary_ = newFileName(path);
        native_->file = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (native_->file < 0 && (errno != EEXIST || tries == NewFileNameTries)) {
            const std::string reason = std::strerror(errno);
            temporary_.clear();
            throw FileError("cannot write " + path + ": " + reason);
        }
    }
    if (exists && fchmod(native_->file, old.st_mode & 07777) != 0) failure_ = std::strerror(errno);
}

FileReplacement::~FileReplacement() {
    if (native_->file >= 0) close(native_->file);
    if (!temporary_.empty()) unlink(temporary_.c_str());
}

void FileReplacement::write(const void* bytes, std::size_t size) {
    const auto* at = static_cast<const char*>(bytes);
    while (failure_.empty() && size > 0) {
        // The leading :: picks the system call over this member function. It may take fewer bytes
        // than offered: if 4096 of 10000 are accepted, the loop goes on with the remaining 5904.
        const ssize_t written = ::write(native_->file, at, size);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) {
            failure_ = std::strerror(errno);
            break;
        }
        at += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Call it once: a second call would try to close descriptor -1 and throw. Data written directly is
// neither synced nor renamed, since fsync fails on a pipe.
void FileReplacement::commit() {
    if (failure_.empty() && !temporary_.empty() && fsync(native_->file) != 0)
        failure_ = std::strerror(errno);
    // Closed even after an earlier failure, and its own error counts too, because some file
    // systems report a failed write only here.
    if (close(native_->file) != 0 && failure_.empty()) failure_ = std::strerror(errno);
    native_->file = -1;
    if (failure_.empty() && !temporary_.empty() && rename(temporary_.c_str(), path_.c_str()) != 0)
        failure_ = std::strerror(errno);
    if (!failure_.empty()) throw FileError("cannot write " + path_ + ": " + failure_);
    temporary_.clear();
}

#endif
