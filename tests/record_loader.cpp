// Loads a plugin module knowing nothing of it but the registration record's layout (the create
// function at byte 48, the destroy function at byte 56) and the plugin object's (handles at bytes
// 8 to 39, the three switches at 48 to 50, the mode at 52). Creates the plugin, checks that the
// owner it hands back holds a fresh object, deletes it and checks that the owner is empty. Exit
// status 0 on success.
#include <cstdint>
#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <dlfcn.h>
#endif

namespace {

using CreateFunction = std::uintptr_t (*)();
using DestroyFunction = void (*)();

void* openModule(const char* path) {
#if defined(_WIN32)
    return reinterpret_cast<void*>(LoadLibraryA(path));
#else
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
#endif
}

void* findExport(void* module, const char* name) {
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
#else
    return dlsym(module, name);
#endif
}

template <typename T>
T fieldAt(const unsigned char* record, std::size_t offset) {
    T value;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

int fail(const char* what) {
    std::fprintf(stderr, "record_loader: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return fail("usage: record_loader MODULE");
    void* module = openModule(argv[1]);
    if (!module) return fail("cannot open the module");
    const auto* record = static_cast<const unsigned char*>(findExport(module, "exports"));
    if (!record) return fail("no record named exports");

    auto create = fieldAt<CreateFunction>(record, 48);
    auto destroy = fieldAt<DestroyFunction>(record, 56);
    if (!create || !destroy) return fail("the record lacks its functions");

    // The owner: the object's address first, then its ownership record's.
    const auto* owner = reinterpret_cast<void* const*>(create());
    if (!owner || !owner[0] || !owner[1]) return fail("create handed out no plugin object");
    if (reinterpret_cast<std::uintptr_t>(owner) != create())
        return fail("a second create moved the owner");
    const auto* object = static_cast<const unsigned char*>(owner[0]);
    for (std::size_t at = 8; at < 40; ++at) {
        if (object[at] != 0) return fail("a fresh plugin holds a handle");
    }
    if (object[48] || object[49] || object[50]) return fail("a fresh plugin has a switch on");
    if (fieldAt<std::int32_t>(object, 52) != 0) return fail("a fresh plugin's mode is not 0");
    destroy();
    if (owner[0] || owner[1]) return fail("destroy left the owner holding the object");
    destroy();
    std::puts("record_loader: created and deleted the plugin through its record");
    return 0;
}
