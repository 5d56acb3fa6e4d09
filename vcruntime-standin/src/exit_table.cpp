// atexit and _onexit, local to each module as in Visual C++: the compiler registers the
// destructors of a module's static objects here.
#include <corecrt_startup.h>
#include <stdlib.h>

#include "startup.h"

namespace {

_onexit_table_t moduleTable{};
bool moduleTableInUse = false;

}  // namespace

namespace vcruntime_standin {

bool useModuleExitTable() {
    moduleTableInUse = _initialize_onexit_table(&moduleTable) == 0;
    return moduleTableInUse;
}

void runModuleExitTable() {
    if (moduleTableInUse) _execute_onexit_table(&moduleTable);
}

}  // namespace vcruntime_standin

extern "C" {

_onexit_t __cdecl _onexit(_onexit_t function) {
    const int status = moduleTableInUse ? _register_onexit_function(&moduleTable, function)
                                        : _crt_atexit(reinterpret_cast<_PVFV>(function));
    return status == 0 ? function : nullptr;
}

int __cdecl atexit(_PVFV function) {
    return _onexit(reinterpret_cast<_onexit_t>(function)) ? 0 : -1;
}
}
