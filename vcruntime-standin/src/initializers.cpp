// The bounds of the initializer tables: the compiler puts the address of each dynamic initializer
// in a .CRT$XCU section, and the linker sorts the .CRT$X sections by name between these bounds.
#include <corecrt_startup.h>

#include "startup.h"

extern "C" {
_ACRTIMP void __cdecl _initterm(_PVFV* first, _PVFV* last);
_ACRTIMP int __cdecl _initterm_e(_PIFV* first, _PIFV* last);
}

#pragma section(".CRT$XIA", long, read)
#pragma section(".CRT$XIZ", long, read)
#pragma section(".CRT$XCA", long, read)
#pragma section(".CRT$XCZ", long, read)

namespace {
__declspec(allocate(".CRT$XIA")) _PIFV firstCInitializer[] = {nullptr};
__declspec(allocate(".CRT$XIZ")) _PIFV lastCInitializer[] = {nullptr};
__declspec(allocate(".CRT$XCA")) _PVFV firstCppInitializer[] = {nullptr};
__declspec(allocate(".CRT$XCZ")) _PVFV lastCppInitializer[] = {nullptr};
}  // namespace

namespace vcruntime_standin {

bool runInitializers() {
    if (_initterm_e(firstCInitializer, lastCInitializer) != 0) return false;
    _initterm(firstCppInitializer, lastCppInitializer);
    return true;
}

}  // namespace vcruntime_standin
