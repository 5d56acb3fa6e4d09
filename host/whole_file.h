#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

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

// Missing when nothing is at the path, or the path leads through a file; a folder is unreadable.
// Readers do not stand in the way of a replacement, on Windows either.
FileContents readWholeFile(const std::string& path);

// The file that `path` names in the end, symbolic links followed. Throws FileError.
std::string linkTarget(const std::string& path);

// Creates the folders missing on the way to `path`. Throws FileError.
void createFolderFor(const std::string& path);

// A new version of the file at `path`, written beside it under a name of its own and renamed over
// it once every byte is on the disk, so that readers, other writers and a crash see the old file
// or the new one whole; on POSIX systems the old file's permissions carry over. A device or a pipe
// is written directly. Give it the link target (linkTarget) to keep a symbolic link.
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
    std::string temporary_;  // empty when the file is written directly
    std::string failure_;    // the first failure, empty while there is none
    std::unique_ptr<Native> native_;
};
