// Module files opened through the POSIX dynamic loader.
#include <dlfcn.h>

#include "module_file.h"
#include "pluginsdk/host/plugin_host.h"

namespace pluginsdk {

ModuleLibrary::ModuleLibrary(const std::string& path) : path_(path) {
    const std::string file = moduleFileToOpen(path);
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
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

}  // namespace pluginsdk
