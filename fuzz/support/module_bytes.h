#pragma once

#include <cstddef>
#include <cstdint>

// The bytes of a fuzzed module file, read as its headers' fields apart from the code under test.
struct FileBytes {
    const std::uint8_t* data;
    std::size_t size;

    // Whether `length` bytes from `offset` lie inside the file, with no overflow on the way.
    bool holds(std::uint64_t offset, std::uint64_t length) const {
        return offset <= size && length <= size - offset;
    }
    // The little-endian number of `width` bytes at `offset`; the caller checked holds().
    std::uint64_t number(std::uint64_t offset, unsigned width) const {
        std::uint64_t value = 0;
        for (unsigned i = width; i-- > 0;) value = (value << 8) | data[offset + i];
        return value;
    }
};

// Runs the module check on the bytes, held as a file, and requires of it:
// - it accepts exactly the files that `isLoadable`, the fuzz target's own reading of the format,
//   finds loadable (so an accepted file has every mapped byte inside it);
// - a refusal is a ModuleError "cannot open module PATH: ...", and one that says where the file
//   ends says the file's size;
// - a file it accepts stays accepted with a byte more at its end.
void checkModuleBytes(const std::uint8_t* data, std::size_t size,
                      bool (*isLoadable)(const FileBytes& file));
