// Files read and written whole, on Windows.
#include "whole_file.h"

#include <windows.h>

#include "pluginsdk/host/native_path.h"
#include "system_error_text.h"
#include "whole_file_platform.h"

namespace whole_file {

unsigned long thisProcess() {
    return GetCurrentProcessId();
}

bool processRuns(unsigned long process) {
    HANDLE handle = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(process));
    if (!handle) return GetLastError() != ERROR_INVALID_PARAMETER;
    const bool running = WaitForSingleObject(handle, 0) == WAIT_TIMEOUT;
    CloseHandle(handle);
    return running;
}

bool standsForAnOpenFile(const std::filesystem::path&) {
    return false;
}

}  // namespace whole_file

using whole_file::newFileName;
using whole_file::NewFileNameTries;

namespace {

std::wstring systemPath(const std::string& path) {
    return pluginsdk::longPathForm(path);
}

}  // namespace

bool namesADescriptor(const std::string&) {
    return false;
}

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

namespace {

// Windows refuses to rename over a file that another process has open, even for a moment's read
// (another host starting, a virus scanner, the indexer): the rename is tried again while the
// refusal may be such a reader's, for up to two seconds. False with the last error kept.
bool replaceByRename(const std::wstring& from, const std::wstring& to) {
    constexpr int Tries = 200;
    constexpr DWORD PauseMilliseconds = 10;
    for (int tries = 1;; ++tries) {
        if (MoveFileExW(from.c_str(), to.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = GetLastError();
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || tries == Tries) {
            SetLastError(error);
            return false;
        }
        Sleep(PauseMilliseconds);
    }
}

}  // namespace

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
    if (failure_.empty() && !replaceByRename(systemPath(temporary_), systemPath(path_)))
        failure_ = systemErrorText(GetLastError());
    if (!failure_.empty()) throw FileError("cannot write " + path_ + ": " + failure_);
    temporary_.clear();
}
