// Module files opened through the POSIX dynamic loader.
#include <dlfcn.h>
#include <link.h>

#include "module_file.h"
#include "pluginsdk/host/plugin_host.h"

namespace pluginsdk {

ModuleLibrary::ModuleLibrary(const std::string& path) : path_(path) {
    const std::string file = moduleFileToOpen(path);
    // RTLD_NOW resolves the module's undefined symbols here, so a missing one fails the open
    // instead of a later call. RTLD_LOCAL keeps its symbols from satisfying modules opened
    // afterwards.
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        // Reading dlerror also clears it, so its text is taken once and kept.
        const char* reason = dlerror();
        throw ModuleError("cannot open module " + path + ": " +
                          (reason ? reason : "unknown error"));
    }
}

ModuleLibrary::~ModuleLibrary() {
    dlclose(handle_);
}

void* ModuleLibrary::symbol(const char* name) const {
    return dlsym(handle_, name);
}

bool ModuleLibrary::holdsDataObject(const void* address, std::size_t size) const {
    Dl_info info{};
    void* found = nullptr;  // the symbol's entry in the module's table
    if (!dladdr1(address, &info, &found, RTLD_DL_SYMENT) || !found) return false;
    const auto* entry = static_cast<const ElfW(Sym)*>(found);
    return info.dli_saddr == address && ELF64_ST_TYPE(entry->st_info) == STT_OBJECT &&
           entry->st_size == size;
}

}  // namespace pluginsdk
