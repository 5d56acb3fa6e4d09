/*
 * Takes an exclusive lock on PATH.lock when a FileLock is made and gives it up when it is
 * destroyed. On either system the constructor opens the lock file and hands takeLock one lambda
 * called in two ways: first without waiting, polled for a second, then blocking, once the caller
 * has been told. Native holds the open file, which must stay open as long as the lock is to last.
 */
#include "file_lock.h"

#include <chrono>

#include "whole_file.h"

#if defined(_WIN32)
#  include "pluginsdk/host/native_path.h"
#  include "system_error_text.h"
#else
#  include <fcntl.h>
#  include <sys/file.h>
#  include <unistd.h>

#  include <cerrno>
#  include <cstring>
#  include <thread>
#endif

namespace {

// With a second of polling this gives about 1000 / 20 = 50 tries before the caller hears of the
// wait.
constexpr int PollMilliseconds = 20;

void pause() {
#if defined(_WIN32)
    // The Visual C++ runtime's sleep_for lies outside what every runtime of the host provides.
    Sleep(PollMilliseconds);
#else
    std::this_thread::sleep_for(std::chrono::milliseconds(PollMilliseconds));
#endif
}

// Tries `lockAtOnce` until it succeeds, for the first second; then says so and calls `lockWaiting`.
// Each returns whether it took the lock and throws FileError on any failure but a lock held.
template <typename AtOnce, typename Waiting>
void takeLock(const std::string& lockPath, const std::function<void(const std::string&)>& waiting,
              AtOnce lockAtOnce, Waiting lockWaiting) {
    // The steady clock keeps the deadline right when the system's time is set meanwhile.
    const auto sayFrom = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(FileLock::WaitBeforeSayingMilliseconds);
    while (!lockAtOnce()) {
        if (std::chrono::steady_clock::now() >= sayFrom) {
            if (waiting) waiting(lockPath);
            // Returns holding the lock or throws, so there is no result to check.
            lockWaiting();
            return;
        }
        pause();
    }
}

}  // namespace

#if defined(_WIN32)

struct FileLock::Native {
    HANDLE file = INVALID_HANDLE_VALUE;
};

FileLock::FileLock(const std::string& path, const std::function<void(const std::string&)>& waiting)
    : native_(std::make_unique<Native>()) {
    const std::string lockPath = path + ".lock";
    native_->file =
        CreateFileW(pluginsdk::longPathForm(lockPath).c_str(), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (native_->file == INVALID_HANDLE_VALUE)
        throw FileError("cannot lock " + lockPath + ": " + systemErrorText(GetLastError()));
    const auto lock = [&](DWORD flags) {
        // Zeroed, it starts the range at offset 0, so each FileLock locks the same single byte,
        // which need not exist in the file.
        OVERLAPPED whole{};
        if (LockFileEx(native_->file, LOCKFILE_EXCLUSIVE_LOCK | flags, 0, 1, 0, &whole))
            return true;
        const DWORD error = GetLastError();
        if (flags != 0 && error == ERROR_LOCK_VIOLATION) return false;
        // The destructor does not run when the constructor throws, so the handle is closed here,
        // after the error code was read.
        CloseHandle(native_->file);
        throw FileError("cannot lock " + lockPath + ": " + systemErrorText(error));
    };
    takeLock(
        lockPath, waiting, [&] { return lock(LOCKFILE_FAIL_IMMEDIATELY); }, [&] { lock(0); });
}

FileLock::~FileLock() {
    OVERLAPPED whole{};
    // The range must match the one locked: one byte at offset 0.
    UnlockFileEx(native_->file, 0, 1, 0, &whole);
    CloseHandle(native_->file);
}

#else

struct FileLock::Native {
    int file = -1;
};

FileLock::FileLock(const std::string& path, const std::function<void(const std::string&)>& waiting)
    : native_(std::make_unique<Native>()) {
    const std::string lockPath = path + ".lock";
    native_->file = open(lockPath.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (native_->file < 0) throw FileError("cannot lock " + lockPath + ": " + std::strerror(errno));
    const auto lock = [&](int flags) {
        int locked = 0;
        do {
            // A handled signal can break off the wait with EINTR, which is no failure, so the call
            // is made again.
            locked = flock(native_->file, LOCK_EX | flags);
        } while (locked != 0 && errno == EINTR);
        if (locked == 0) return true;
        if (flags != 0 && errno == EWOULDBLOCK) return false;
        // Copied before close, which may change errno.
        const std::string reason = std::strerror(errno);
        close(native_->file);
        throw FileError("cannot lock " + lockPath + ": " + reason);
    };
    takeLock(
        lockPath, waiting, [&] { return lock(LOCK_NB); }, [&] { lock(0); });
}

FileLock::~FileLock() {
    // Closing the file releases the lock.
    close(native_->file);
}

#endif
