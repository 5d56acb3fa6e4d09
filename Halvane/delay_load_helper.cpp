// The helper that a delay-loaded import's first call runs, which the linker's thunks name. The
// build gives it here rather than from Visual C++'s delayimp.lib, which lld-link lacks.
#include <windows.h>

#include "host_binding_pe.h"

extern "C" FARPROC WINAPI __delayLoadHelper2(const IMAGE_DELAYLOAD_DESCRIPTOR* imports,
                                             FARPROC* slot) {
    return HostBinding::boundSlot(imports, slot);
}
