// The module check for ELF shared libraries, against this target's own reading of the format.
#include <cstddef>
#include <cstdint>

#include "support/module_bytes.h"

namespace {

constexpr std::uint64_t HeaderSize = 64;
constexpr std::uint64_t SegmentHeaderSize = 56;
constexpr std::uint64_t SectionHeaderSize = 64;
constexpr std::uint64_t SharedLibrary = 3;  // ET_DYN
constexpr std::uint64_t X86_64 = 62;        // EM_X86_64
constexpr std::uint64_t NoBits = 8;         // SHT_NOBITS: a section that takes no file bytes

// A 64-bit little-endian x86-64 shared library with program headers whose segments all lie in
// the file, and whose section headers (when it has any) and sections that take bytes do too.
bool isLoadable(const FileBytes& file) {
    if (!file.holds(0, HeaderSize)) return false;
    const std::uint8_t* ident = file.data;
    if (ident[0] != 0x7F || ident[1] != 'E' || ident[2] != 'L' || ident[3] != 'F') return false;
    if (ident[4] != 2 || ident[5] != 1) return false;  // ELFCLASS64, ELFDATA2LSB
    if (file.number(16, 2) != SharedLibrary || file.number(18, 2) != X86_64) return false;

    const std::uint64_t segmentsAt = file.number(32, 8);
    const std::uint64_t segmentCount = file.number(56, 2);
    if (segmentCount == 0 || file.number(54, 2) != SegmentHeaderSize) return false;
    if (!file.holds(segmentsAt, segmentCount * SegmentHeaderSize)) return false;
    for (std::uint64_t i = 0; i < segmentCount; ++i) {
        const std::uint64_t at = segmentsAt + i * SegmentHeaderSize;
        if (!file.holds(file.number(at + 8, 8), file.number(at + 32, 8))) return false;
    }

    const std::uint64_t sectionsAt = file.number(40, 8);
    if (sectionsAt == 0) return true;
    const std::uint64_t sectionCount = file.number(60, 2);
    if (file.number(58, 2) != SectionHeaderSize) return false;
    if (!file.holds(sectionsAt, sectionCount * SectionHeaderSize)) return false;
    for (std::uint64_t i = 0; i < sectionCount; ++i) {
        const std::uint64_t at = sectionsAt + i * SectionHeaderSize;
        if (file.number(at + 4, 4) == NoBits) continue;
        if (!file.holds(file.number(at + 24, 8), file.number(at + 32, 8))) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkModuleBytes(data, size, isLoadable);
    return 0;
}
