#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <optional>
#include <string>

#include "termination_signals.h"

// Files read and written whole: a reader sees a file's old contents or its new ones, never a part.

// A file that cannot be read or written; what() names the file and the reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FileContents {
    enum class State { Missing, Read, Unreadable };
    State state = State::Missing;
    std::string bytes;   // when Read
    std::string reason;  // when Unreadable: why, such as "Permission denied" or "it is a folder"
};

// Missing when nothing is at the path, or the path leads through a file. Unreadable, and never
// waited for, when it is a folder or anything else but a regular file (a pipe, a device), or when
// it holds more than `mostBytes` bytes. Readers do not stand in the way of a replacement, on
// Windows either.
FileContents readWholeFile(const std::string& path, std::size_t mostBytes);

// Whether `path` is a name of an open descriptor (/dev/stdout, /dev/fd/N, /proc/self/fd/N), which
// stands for whatever the descriptor is, not for a file. Never on Windows.
bool namesADescriptor(const std::string& path);

// The file that `path` names in the end, symbolic links followed. A name of an open descriptor
// (/dev/stdout, /dev/fd/N, /proc/self/fd/N) is not followed: it stands for the descriptor, not
// for a file to replace. Throws FileError.
std::string linkTarget(const std::string& path);

// Removes the new files that replacements of `path` by processes that no longer run left beside
// it. Call it while holding the file's lock, so that no replacement of it is under way.
void removeLeftoverReplacements(const std::string& path);

// Creates the folders missing on the way to `path`. Throws FileError.
void createFolderFor(const std::string& path);

// A new version of the file at `path`, written beside it under a name of its own and renamed over
// it once every byte is on the disk, so that readers, other writers and a crash see the old file
// or the new one whole; on POSIX systems the old file's permissions carry over. A device, a pipe
// or a socket is written directly, and an open descriptor named by /dev/stdout, /dev/stderr,
// /dev/fd/N or /proc/self/fd/N is written through, never replaced. Give it the link target
// (linkTarget) to keep a symbolic link. While the new file exists, termination signals wait
// (termination_signals.h).
class FileReplacement {
public:
    explicit FileReplacement(const std::string& path);  // throws FileError
    ~FileReplacement();                                 // removes the new file unless committed
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Appends bytes; a failure is remembered, and commit() reports it.
    void write(const void* bytes, std::size_t size);
    // Writes through to the disk, closes and renames; throws FileError at the first failure of any
    // step, leaving the old file as it was.
    void commit();

private:
    struct Native;
    std::string path_;
    std::string temporary_;               // empty when the file is written directly
    std::string failure_;                 // the first failure, empty while there is none
    std::optional<SaveUnderWay> saving_;  // while a new file stands beside the old one
    std::unique_ptr<Native> native_;
};
