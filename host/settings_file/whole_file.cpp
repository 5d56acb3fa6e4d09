#include "whole_file.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "pluginsdk/host/native_path.h"

#if defined(_WIN32)
#  include "system_error_text.h"
#else
#  include <fcntl.h>
#  include <signal.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

namespace fs = std::filesystem;
using pluginsdk::pathFromUtf8;
using pluginsdk::utf8FromPath;

namespace {

// Past this many links in a row, a path is taken to go round in a circle.
constexpr int MostLinksFollowed = 40;

// Tries so many names for the new file before giving up.
constexpr int NewFileNameTries = 100;

// A new file is named PATH.PROCESS-COUNT.tmp.
constexpr std::string_view NewFileEnd = ".tmp";

std::atomic<unsigned> newFileCount{0};

unsigned long thisProcess() {
#if defined(_WIN32)
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(getpid());
#endif
}

std::string newFileName(const std::string& path) {
    return path + "." + std::to_string(thisProcess()) + "-" + std::to_string(++newFileCount) +
           std::string(NewFileEnd);
}

// The process that made the new file `name` beside `fileName`, when it is named as newFileName
// names them.
std::optional<unsigned long> makerOf(const std::string& name, const std::string& fileName) {
    if (name.size() <= fileName.size() + 1 + NewFileEnd.size() || name.rfind(fileName, 0) != 0 ||
        name[fileName.size()] != '.' || !name.ends_with(NewFileEnd)) {
        return std::nullopt;
    }
    const std::string_view middle = std::string_view(name).substr(
        fileName.size() + 1, name.size() - fileName.size() - 1 - NewFileEnd.size());
    const std::size_t dash = middle.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == middle.size())
        return std::nullopt;
    for (char c : middle.substr(dash + 1))
        if (c < '0' || c > '9') return std::nullopt;
    unsigned long process = 0;
    const auto [end, error] = std::from_chars(middle.data(), middle.data() + dash, process);
    if (error != std::errc() || end != middle.data() + dash) return std::nullopt;
    return process;
}

bool processRuns(unsigned long process) {
#if defined(_WIN32)
    HANDLE handle = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(process));
    if (!handle) return GetLastError() != ERROR_INVALID_PARAMETER;
    const bool running = WaitForSingleObject(handle, 0) == WAIT_TIMEOUT;
    CloseHandle(handle);
    return running;
#else
    if (process == 0 || process > static_cast<unsigned long>(INT32_MAX)) return false;
    return kill(static_cast<pid_t>(process), 0) == 0 || errno != ESRCH;
#endif
}

#if !defined(_WIN32)
// The descriptor that a name such as /dev/stdout, /dev/fd/N or /proc/self/fd/N stands for.
std::optional<int> descriptorNamed(const std::string& path) {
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
#endif

}  // namespace

std::string linkTarget(const std::string& path) {
    fs::path at = pathFromUtf8(path);
    for (int links = 0;; ++links) {
#if !defined(_WIN32)
        if (descriptorNamed(at.string()) || namesAnOpenFile(at)) return at.string();
#endif
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(at, error))) return utf8FromPath(at);
        if (links == MostLinksFollowed)
            throw FileError("cannot follow " + path + ": too many symbolic links");
        const fs::path next = fs::read_symlink(at, error);
        if (error) throw FileError("cannot follow " + path + ": " + error.message());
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
        if (!maker || *maker == thisProcess() || processRuns(*maker)) continue;
        std::error_code ignored;
        if (entry->is_regular_file(ignored)) fs::remove(entry->path(), ignored);
    }
}

#if defined(_WIN32)

namespace {

std::wstring systemPath(const std::string& path) {
    return pluginsdk::longPathForm(path);
}

}  // namespace

FileContents readWholeFile(const std::string& path, std::size_t mostBytes) {
    FileContents contents;
    const std::wstring file = systemPath(path);
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        contents.state = FileContents::State::Unreadable;
        contents.reason = "it is a folder";
        return contents;
    }
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            contents.state = FileContents::State::Unreadable;
            contents.reason = systemErrorText(error);
        }
        return contents;
    }
    contents.state = FileContents::State::Read;
    LARGE_INTEGER size{};
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        contents.state = FileContents::State::Unreadable;
        contents.reason = "it is not a regular file";
    } else if (GetFileSizeEx(handle, &size) && static_cast<unsigned long long>(size.QuadPart) >
                                                   static_cast<unsigned long long>(mostBytes)) {
        contents.state = FileContents::State::Unreadable;
        contents.reason = "it holds more than " + std::to_string(mostBytes) + " bytes";
    }
    char buffer[65536];
    for (DWORD got = 0; contents.state == FileContents::State::Read;) {
        if (!ReadFile(handle, buffer, sizeof buffer, &got, nullptr)) {
            contents.state = FileContents::State::Unreadable;
            contents.reason = systemErrorText(GetLastError());
            break;
        }
        if (got == 0) break;
        if (got > mostBytes - contents.bytes.size()) {
            contents.state = FileContents::State::Unreadable;
            contents.reason = "it holds more than " + std::to_string(mostBytes) + " bytes";
            break;
        }
        contents.bytes.append(buffer, got);
    }
    if (contents.state != FileContents::State::Read) contents.bytes.clear();
    CloseHandle(handle);
    return contents;
}

struct FileReplacement::Native {
    HANDLE file = INVALID_HANDLE_VALUE;
};

FileReplacement::FileReplacement(const std::string& path)
    : path_(path), native_(std::make_unique<Native>()) {
    const DWORD attributes = GetFileAttributesW(systemPath(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw FileError("cannot write " + path + ": it is a folder");
    saving_.emplace();
    for (int tries = 0; native_->file == INVALID_HANDLE_VALUE; ++tries) {
        temporary_ = newFileName(path);
        native_->file = CreateFileW(systemPath(temporary_).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        const DWORD error = GetLastError();
        if (native_->file == INVALID_HANDLE_VALUE &&
            (error != ERROR_FILE_EXISTS || tries == NewFileNameTries)) {
            temporary_.clear();
            throw FileError("cannot write " + path + ": " + systemErrorText(error));
        }
    }
}

FileReplacement::~FileReplacement() {
    if (native_->file != INVALID_HANDLE_VALUE) CloseHandle(native_->file);
    if (!temporary_.empty()) DeleteFileW(systemPath(temporary_).c_str());
}

void FileReplacement::write(const void* bytes, std::size_t size) {
    const auto* at = static_cast<const char*>(bytes);
    while (failure_.empty() && size > 0) {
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
    if (failure_.empty() && !MoveFileExW(systemPath(temporary_).c_str(), systemPath(path_).c_str(),
                                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        failure_ = systemErrorText(GetLastError());
    }
    if (!failure_.empty()) throw FileError("cannot write " + path_ + ": " + failure_);
    temporary_.clear();
}

#else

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
    if (const std::optional<int> descriptor = descriptorNamed(path)) {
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
    saving_.emplace();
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

void FileReplacement::commit() {
    if (failure_.empty() && !temporary_.empty() && fsync(native_->file) != 0)
        failure_ = std::strerror(errno);
    if (close(native_->file) != 0 && failure_.empty()) failure_ = std::strerror(errno);
    native_->file = -1;
    if (failure_.empty() && !temporary_.empty() && rename(temporary_.c_str(), path_.c_str()) != 0)
        failure_ = std::strerror(errno);
    if (!failure_.empty()) throw FileError("cannot write " + path_ + ": " + failure_);
    temporary_.clear();
}

#endif
