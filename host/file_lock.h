#pragma once

#include <memory>
#include <string>

// An advisory lock that serialises the programs which replace one file, held on a lock file beside
// it (PATH.lock). The lock file stays for the next program: removing it would let two programs
// lock two different files. Waits while another program holds the lock.
class FileLock {
public:
    explicit FileLock(const std::string& path);  // throws FileError
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    struct Native;
    std::unique_ptr<Native> native_;
};
