/*
 * Holds an exclusive lock on PATH.lock from construction to destruction, with one implementation
 * for Windows and one for other systems. A constructor that fails closes the file itself before it
 * throws, since the destructor does not run for an unfinished object.
 */
#include "file_lock.h"

#include "whole_file.h"

#if defined(_WIN32)
#  include "system_error_text.h"
#else
#  include <fcntl.h>
#  include <sys/file.h>
#  include <unistd.h>

#  include <cerrno>
#  include <cstring>
#endif

#if defined(_WIN32)

struct FileLock::Native {
    HANDLE file = INVALID_HANDLE_VALUE;
};

FileLock::FileLock(const std::string& path) : native_(std::make_unique<Native>()) {
    const std::string lockPath = path + ".lock";
    // Sharing is allowed in full so that a second program can open the file too and wait at the
    // lock, not fail here.
    native_->file = CreateFileA(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (native_->file == INVALID_HANDLE_VALUE)
        throw FileError("cannot lock " + lockPath + ": " + systemErrorText(GetLastError()));
    // Zero offsets lock from byte 0. The one byte locked need not exist, so the file can stay
    // empty.
    OVERLAPPED whole{};
    if (!LockFileEx(native_->file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole)) {
        // Taken before CloseHandle, which may change the last error.
        const DWORD error = GetLastError();
        CloseHandle(native_->file);
        throw FileError("cannot lock " + lockPath + ": " + systemErrorText(error));
    }
}

FileLock::~FileLock() {
    OVERLAPPED whole{};
    UnlockFileEx(native_->file, 0, 1, 0, &whole);
    CloseHandle(native_->file);
}

#else

struct FileLock::Native {
    int file = -1;
};

FileLock::FileLock(const std::string& path) : native_(std::make_unique<Native>()) {
    const std::string lockPath = path + ".lock";
    // Without O_CLOEXEC a started program would inherit the open file and could keep the lock held
    // after this object is gone.
    native_->file = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (native_->file < 0) throw FileError("cannot lock " + lockPath + ": " + std::strerror(errno));
    int locked = 0;
    // A signal can interrupt the wait, which then starts again.
    do {
        locked = flock(native_->file, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const std::string reason = std::strerror(errno);
        close(native_->file);
        throw FileError("cannot lock " + lockPath + ": " + reason);
    }
}

FileLock::~FileLock() {
    // Closing the file releases the lock.
    close(native_->file);
}

#endif
