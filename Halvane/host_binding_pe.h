#pragma once

#include <windows.h>

namespace HostBinding {

// [any thread] What the delay-load helper gives a call through `slot` of `imports` that came
// before any bind (the bind happens then) or that the bind left alone: what the bind wrote there.
// The module delay-loads pluginsdk.dll alone; any other table ends the process.
FARPROC boundSlot(const IMAGE_DELAYLOAD_DESCRIPTOR* imports, FARPROC* slot);

}  // namespace HostBinding
