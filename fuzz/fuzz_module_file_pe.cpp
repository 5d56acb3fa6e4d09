// The module check for PE files, built on Linux against Wine's Windows headers, against this
// target's own reading of the format.
#include <cstddef>
#include <cstdint>

#include "support/module_bytes.h"

namespace {

constexpr std::uint64_t DosHeaderSize = 64;
constexpr std::uint64_t PeSignature = 0x00004550;  // "PE\0\0"
constexpr std::uint64_t FileHeaderSize = 20;
constexpr std::uint64_t OptionalHeader64Size = 240;
constexpr std::uint64_t OptionalHeader64Magic = 0x20B;
constexpr std::uint64_t Amd64 = 0x8664;
constexpr std::uint64_t DllFlag = 0x2000;
constexpr std::uint64_t SectionHeaderSize = 40;
constexpr std::uint64_t SymbolSize = 18;

// A 64-bit x86-64 DLL whose headers, sections and, when it has one, symbol table with its names
// all lie in the file.
bool isLoadable(const FileBytes& file) {
    if (!file.holds(0, DosHeaderSize) || file.data[0] != 'M' || file.data[1] != 'Z') return false;
    // The offset is read as signed, so a field of 0x80000000 or more turns negative and is
    // refused; below that, the 64-bit sums that follow cannot wrap.
    const auto peAt = static_cast<std::int32_t>(file.number(0x3C, 4));
    if (peAt < 0) return false;
    const auto fileHeaderAt = static_cast<std::uint64_t>(peAt) + 4;
    if (!file.holds(fileHeaderAt - 4, 4) || file.number(fileHeaderAt - 4, 4) != PeSignature)
        return false;
    if (!file.holds(fileHeaderAt, FileHeaderSize)) return false;
    const std::uint64_t optionalAt = fileHeaderAt + FileHeaderSize;
    // Only the two magic bytes are known to be in the file here; the fields further in are read
    // after the whole 240 bytes have been checked.
    if (!file.holds(optionalAt, 2) || file.number(optionalAt, 2) != OptionalHeader64Magic)
        return false;
    if (file.number(fileHeaderAt, 2) != Amd64) return false;
    if (!(file.number(fileHeaderAt + 18, 2) & DllFlag)) return false;
    const std::uint64_t optionalSize = file.number(fileHeaderAt + 16, 2);
    if (optionalSize < OptionalHeader64Size || !file.holds(optionalAt, OptionalHeader64Size))
        return false;
    if (!file.holds(0, file.number(optionalAt + 60, 4))) return false;  // SizeOfHeaders

    // Sections follow the declared optional header size, which may exceed 240. With the signature
    // at 128, the file header is at 132, the optional header at 152 and, for a size of 240, the
    // sections at 392.
    const std::uint64_t sectionsAt = optionalAt + optionalSize;
    const std::uint64_t sectionCount = file.number(fileHeaderAt + 2, 2);
    if (!file.holds(sectionsAt, sectionCount * SectionHeaderSize)) return false;
    for (std::uint64_t i = 0; i < sectionCount; ++i) {
        const std::uint64_t at = sectionsAt + i * SectionHeaderSize;
        // A section of no raw bytes still needs an offset no further than the file's end, since
        // holds() checks the offset even for length 0.
        if (!file.holds(file.number(at + 20, 4), file.number(at + 16, 4))) return false;
    }

    const std::uint64_t symbolsAt = file.number(fileHeaderAt + 8, 4);
    if (symbolsAt == 0) return true;
    // The names start right after the 18-byte symbols: 10 symbols at 1000 put them at 1180. Their
    // first four bytes give a length counted from namesAt itself, so those bytes must be in the
    // file before it is read.
    const std::uint64_t namesAt = symbolsAt + SymbolSize * file.number(fileHeaderAt + 12, 4);
    return file.holds(namesAt, 4) && file.holds(namesAt, file.number(namesAt, 4));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkModuleBytes(data, size, isLoadable);
    return 0;
}
