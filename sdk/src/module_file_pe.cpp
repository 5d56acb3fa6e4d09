// The module check for Windows, whose loader maps PE files.
#include <windows.h>

#include "module_file.h"
#include "module_file_reader.h"

namespace pluginsdk {

namespace {

#if defined(_M_X64) || defined(__x86_64__)
// Follows the processor the host is compiled for, since the module has to run inside the host's
// process.
constexpr WORD ThisMachine = IMAGE_FILE_MACHINE_AMD64;
#elif defined(_M_ARM64) || defined(__aarch64__)
constexpr WORD ThisMachine = IMAGE_FILE_MACHINE_ARM64;
#else
#  error "name the PE machine of this processor"
#endif

}  // namespace

// Follows the chain of headers: the DOS header gives the place of the PE signature, and the file
// header, optional header and section table come after it, each offset computed from the one
// before. The first check that fails throws and ends the function.
void checkModuleFile(const std::string& path) {
    ModuleFileReader file(path);
    if (!file.holds(0, sizeof(WORD)) ||
        file.read<WORD>(0, "its DOS header") != IMAGE_DOS_SIGNATURE) {
        file.refuse("it is no PE file");
    }
    const auto dos = file.read<IMAGE_DOS_HEADER>(0, "its DOS header");
    // e_lfanew is signed; a negative value would become a huge offset in the unsigned cast below.
    if (dos.e_lfanew < 0) file.refuse("it is no PE file");
    const auto peAt = static_cast<std::uint64_t>(dos.e_lfanew);
    if (file.read<DWORD>(peAt, "its PE signature") != IMAGE_NT_SIGNATURE)
        file.refuse("it is no PE file");
    const auto header = file.read<IMAGE_FILE_HEADER>(peAt + sizeof(DWORD), "its file header");
    // With e_lfanew = 128, the signature takes 4 bytes and the file header 20, so the optional
    // header starts at 152.
    const std::uint64_t optionalAt = peAt + sizeof(DWORD) + sizeof header;
    // The magic is the first field in both the 32-bit and the 64-bit layout, so it is read alone
    // before a layout is chosen.
    const auto magic = file.read<WORD>(optionalAt, "its optional header");
    if (magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC) file.refuse("it is a 32-bit module");
    if (header.Machine != ThisMachine) {
        file.refuse("it is built for machine " + std::to_string(header.Machine) +
                    ", this host runs on machine " + std::to_string(ThisMachine));
    }
    if (!(header.Characteristics & IMAGE_FILE_DLL)) file.refuse("it is no DLL");
    // A shorter header would let the 64-bit structure read below run on into the section table.
    if (header.SizeOfOptionalHeader < sizeof(IMAGE_OPTIONAL_HEADER64))
        file.refuse("its optional header is too short");
    const auto optional = file.read<IMAGE_OPTIONAL_HEADER64>(optionalAt, "its optional header");
    if (!file.holds(0, optional.SizeOfHeaders))
        file.endsBefore(optional.SizeOfHeaders, "its headers");

    // What the loader maps: every section's bytes.
    const std::uint64_t sectionsAt = optionalAt + header.SizeOfOptionalHeader;
    // The table starts after the size the file declares, not after sizeof the structure: 152 + 240
    // puts it at 392.
    const auto sections = file.readTable<IMAGE_SECTION_HEADER>(sectionsAt, header.NumberOfSections,
                                                               "its section headers");
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const IMAGE_SECTION_HEADER& section = sections[i];
        if (!file.holds(section.PointerToRawData, section.SizeOfRawData)) {
            // Both fields are 32 bits wide, so one is widened before the sum: 4294967040 + 512
            // gives 4294967552 instead of wrapping to 256.
            file.endsBefore(std::uint64_t{section.PointerToRawData} + section.SizeOfRawData,
                            numbered("its section", i));
        }
    }
    // What the rest of the headers place in the file: the symbol table and its strings.
    if (header.PointerToSymbolTable == 0) return;
    // The strings follow directly after the symbols, which take 18 bytes each: a table at 1000
    // with 10 symbols puts them at 1180.
    const std::uint64_t stringsAt = std::uint64_t{header.PointerToSymbolTable} +
                                    std::uint64_t{IMAGE_SIZEOF_SYMBOL} * header.NumberOfSymbols;
    // The string table opens with its own size, and that size includes these four bytes, so the
    // range is measured from stringsAt.
    const auto stringsSize = file.read<DWORD>(stringsAt, "its symbol table");
    if (!file.holds(stringsAt, stringsSize))
        file.endsBefore(stringsAt + stringsSize, "its symbol names");
}

}  // namespace pluginsdk
