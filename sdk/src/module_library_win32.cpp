// Module files opened through the Windows loader.
#include <windows.h>

#include <cstdint>

#include "module_file.h"
#include "pluginsdk/host/native_path.h"
#include "pluginsdk/host/plugin_host.h"

namespace pluginsdk {

namespace {

// The loader's last error, as "error N, the system's text", without the text's final stop.
std::string lastLoadError() {
    const DWORD error = GetLastError();
    wchar_t text[512] = {};
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                   text, sizeof text / sizeof *text, nullptr);
    std::string message = "error " + std::to_string(error);
    if (*text) message += ", " + utf8FromWide(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    return message;
}

}  // namespace

ModuleLibrary::ModuleLibrary(const std::string& path) : path_(path) {
    const std::string file = moduleFileToOpen(path);
    handle_ = reinterpret_cast<void*>(
        LoadLibraryExW(wideFromUtf8(file).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!handle_) throw ModuleError("cannot open module " + path + ": " + lastLoadError());
}

ModuleLibrary::~ModuleLibrary() {
    FreeLibrary(reinterpret_cast<HMODULE>(handle_));
}

void* ModuleLibrary::symbol(const char* name) const {
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name));
}

bool ModuleLibrary::holdsDataObject(const void* address, std::size_t size) const {
    // The loader has mapped the headers too, and checked them before it mapped anything.
    const auto* base = static_cast<const unsigned char*>(handle_);
    const auto* at = static_cast<const unsigned char*>(address);
    if (at < base) return false;
    const auto offset = static_cast<std::uint64_t>(at - base);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
    // The section headers follow the optional header, of the size the file header gives.
    const auto* sections = reinterpret_cast<const IMAGE_SECTION_HEADER*>(
        reinterpret_cast<const unsigned char*>(&nt->OptionalHeader) +
        nt->FileHeader.SizeOfOptionalHeader);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
        const IMAGE_SECTION_HEADER& section = sections[i];
        const std::uint64_t start = section.VirtualAddress;
        const std::uint64_t end = start + section.Misc.VirtualSize;
        if (offset < start || offset >= end) continue;
        const DWORD kind = section.Characteristics;
        return end - offset >= size && (kind & IMAGE_SCN_MEM_READ) &&
               !(kind & (IMAGE_SCN_MEM_EXECUTE | IMAGE_SCN_CNT_CODE));
    }
    return false;
}

}  // namespace pluginsdk
