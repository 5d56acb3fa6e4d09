#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "pluginsdk/host/plugin_host.h"

namespace pluginsdk {

// The bytes of a module file, read piece by piece, and the refusal of the file.
class ModuleFileReader {
public:
    // Refuses anything but an existing, readable regular file with at least one byte.
    explicit ModuleFileReader(const std::string& path);

    std::uint64_t size() const { return size_; }
    // Whether `length` bytes from `offset` lie inside the file.
    bool holds(std::uint64_t offset, std::uint64_t length) const {
        return offset <= size_ && length <= size_ - offset;
    }
    // Reads a header at `offset`; refuses the file when it ends first.
    template <typename Header>
    Header read(std::uint64_t offset, const std::string& what) {
        Header header{};
        if (!holds(offset, sizeof header)) endsBefore(offset + sizeof header, what);
        readBytes(offset, &header, sizeof header);
        return header;
    }

    // Reads `count` headers in a row from `offset`, in one read; refuses the file when it ends
    // first.
    template <typename Header>
    std::vector<Header> readTable(std::uint64_t offset, std::size_t count,
                                  const std::string& what) {
        std::vector<Header> table(count);
        const std::uint64_t length = std::uint64_t{sizeof(Header)} * count;
        if (!holds(offset, length)) endsBefore(offset + length, what);
        if (count > 0) readBytes(offset, table.data(), sizeof(Header) * count);
        return table;
    }

    [[noreturn]] void refuse(const std::string& reason) const;
    // Refuses the file as ending before byte `end`, where `what` should have been.
    [[noreturn]] void endsBefore(std::uint64_t end, const std::string& what) const;

private:
    void readBytes(std::uint64_t offset, void* into, std::size_t length);

    std::string path_;
    std::ifstream file_;
    std::uint64_t size_ = 0;
};

// "its section 3": the name of the nth of a file's tables, for endsBefore.
inline std::string numbered(const char* what, std::size_t index) {
    return std::string(what) + " " + std::to_string(index);
}

}  // namespace pluginsdk
