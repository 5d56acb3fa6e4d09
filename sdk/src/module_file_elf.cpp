// The module check for systems whose loader maps ELF shared libraries.
#include <elf.h>

#include <array>
#include <cstring>

#include "module_file.h"
#include "module_file_reader.h"

namespace pluginsdk {

namespace {

#if defined(__x86_64__)
// Follows the processor the host is compiled for, since a module is mapped into the host's own
// process.
constexpr Elf64_Half ThisMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr Elf64_Half ThisMachine = EM_AARCH64;
#else
#  error "name the ELF machine of this processor"
#endif

}  // namespace

// Works from the identification bytes to the file header and then to the two tables it points at,
// because each step relies on the fields checked before it. refuse and endsBefore throw, so the
// first failed check decides the message.
void checkModuleFile(const std::string& path) {
    ModuleFileReader file(path);
    // A Windows module starts with the "MZ" of its DOS header.
    if (file.holds(0, 2) && file.read<std::array<char, 2>>(0, "").data()[0] == 'M' &&
        file.read<std::array<char, 2>>(0, "").data()[1] == 'Z') {
        // Tested ahead of the ELF magic, which would refuse the same file with a less helpful
        // reason.
        file.refuse("it is a Windows module, for halvane-host.exe under Wine");
    }
    // The size test guards the read: a file of three bytes is refused as no ELF file, not as a
    // failed read.
    if (!file.holds(0, SELFMAG) ||
        std::memcmp(file.read<std::array<char, SELFMAG>>(0, "").data(), ELFMAG, SELFMAG) != 0) {
        file.refuse("it is no ELF file");
    }
    const auto header = file.read<Elf64_Ehdr>(0, "its ELF header");
    // The e_ident entries are single bytes, readable whatever the byte order. They have to pass
    // before wider fields such as e_type and e_machine mean anything.
    if (header.e_ident[EI_CLASS] != ELFCLASS64) file.refuse("it is a 32-bit module");
    if (header.e_ident[EI_DATA] != ELFDATA2LSB) file.refuse("its numbers are big-endian");
    if (header.e_type != ET_DYN) file.refuse("it is no shared library");
    if (header.e_machine != ThisMachine) {
        file.refuse("it is built for machine " + std::to_string(header.e_machine) +
                    ", this host runs on machine " + std::to_string(ThisMachine));
    }

    // What the loader maps: every segment's bytes.
    if (header.e_phnum == 0 || header.e_phentsize != sizeof(Elf64_Phdr))
        file.refuse("it has no program headers of this word size");
    // The table is read as an array of Elf64_Phdr, so the entry size had to match first; otherwise
    // every entry after the first would be read from the wrong place.
    const auto segments =
        file.readTable<Elf64_Phdr>(header.e_phoff, header.e_phnum, "its program headers");
    for (std::size_t i = 0; i < segments.size(); ++i) {
        // p_filesz counts, not p_memsz: the loader fills the difference with zeros. A segment at
        // offset 4096 with 512 file bytes needs a file of at least 4608 bytes.
        const Elf64_Phdr& segment = segments[i];
        if (!file.holds(segment.p_offset, segment.p_filesz))
            file.endsBefore(segment.p_offset + segment.p_filesz, numbered("its segment", i));
    }
    // What the rest of the file's headers place in it: every section's bytes.
    if (header.e_shoff == 0) return;
    if (header.e_shentsize != sizeof(Elf64_Shdr))
        file.refuse("its section headers are not of this word size");
    const auto sections =
        file.readTable<Elf64_Shdr>(header.e_shoff, header.e_shnum, "its section headers");
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const Elf64_Shdr& section = sections[i];
        // A SHT_NOBITS section such as .bss has a size but no bytes in the file, so its range may
        // lie past the end of a good module.
        if (section.sh_type != SHT_NOBITS && !file.holds(section.sh_offset, section.sh_size))
            file.endsBefore(section.sh_offset + section.sh_size, numbered("its section", i));
    }
}

}  // namespace pluginsdk
