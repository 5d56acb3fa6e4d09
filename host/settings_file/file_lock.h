#pragma once

#include <functional>
#include <memory>
#include <string>

// An advisory lock that serialises the programs which replace one file, held on a lock file beside
// it (PATH.lock). The lock file stays for the next program: removing it would let two programs
// lock two different files. It is opened for reading only, and never through a symbolic link, so
// a lock file the user may only read still locks, and a link in its place creates nothing
// elsewhere.
class FileLock {
public:
    // Waits while another program holds the lock; once it has waited for WaitBeforeSaying, calls
    // `waiting` with the lock file's path, once. Throws FileError.
    FileLock(const std::string& path, const std::function<void(const std::string&)>& waiting);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    static constexpr int WaitBeforeSayingMilliseconds = 1000;

private:
    struct Native;
    std::unique_ptr<Native> native_;
};
