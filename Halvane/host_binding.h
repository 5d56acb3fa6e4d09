#pragma once

// The host operations as this host's pluginsdk.dll provides them. A module that delay-loads the
// host's SDK library (the Windows build) finds each operation there under the name it was built
// with, under another spelling of the same call, or under a spelling that passes the arguments
// otherwise, which it calls through an adapter; a module whose host operations the system's
// loader links (the ELF build) has nothing to find.
namespace HostBinding {

// [load thread] Finds every host operation the module calls, once per load of the module, and
// routes every later call of each to what was found. Throws std::runtime_error, then and on every
// later call, when an operation is missing, naming each missing one and every spelling tried; the
// module then calls nothing of the host.
void bindHostOperations();

// [any thread] Whether every host operation was found; binds first if that has not happened yet.
bool hostOperationsBound();

}  // namespace HostBinding
