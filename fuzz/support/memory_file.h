#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A regular file that lives in memory only (memfd), named by a path that the file functions of
// the code under test open like any other, so that each input reaches them as a file without a
// disk write.
class MemoryFile {
public:
    MemoryFile();
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // The file's bytes become exactly these.
    void hold(const std::uint8_t* data, std::size_t size);
    const std::string& path() const { return path_; }

private:
    int descriptor_;
    std::string path_;
};
