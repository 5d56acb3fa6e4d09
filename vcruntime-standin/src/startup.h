// What the module's entry points share: the initializer and exit tables of this module.
#pragma once

namespace vcruntime_standin {

// Runs the module's C and then C++ initializers, in the order the linker laid them out; false if
// a C initializer failed.
bool runInitializers();

// A DLL's atexit functions go to a table of its own, run when it is unloaded; a program's go to the
// runtime's process-wide table, run by exit().
bool useModuleExitTable();
void runModuleExitTable();

// Frees the undecorated names type_info::name() made for this module.
void releaseTypeNames();

}  // namespace vcruntime_standin

// Seeds the module's security cookie unless the loader has; the entry points call it first, and
// keep no cookie in their own frames.
extern "C" void __cdecl __security_init_cookie();
