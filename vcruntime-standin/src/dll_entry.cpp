// A DLL's entry point: initializers on load; on unload, the module's atexit functions (its static
// destructors, in reverse order of construction) and its type names.
#include <windows.h>

#include "startup.h"

extern "C" __attribute__((no_stack_protector)) BOOL WINAPI _DllMainCRTStartup(HINSTANCE,
                                                                              DWORD reason,
                                                                              LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        __security_init_cookie();
        return vcruntime_standin::useModuleExitTable() && vcruntime_standin::runInitializers();
    case DLL_PROCESS_DETACH:
        vcruntime_standin::runModuleExitTable();
        vcruntime_standin::releaseTypeNames();
        return TRUE;
    default:
        return TRUE;
    }
}
