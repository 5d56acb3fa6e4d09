// A console program's entry point: the command line and environment, the initializers, main, and
// exit(), which runs the process-wide atexit functions.
#include <corecrt_startup.h>
#include <stdlib.h>

#include "startup.h"

extern "C" {
_ACRTIMP int* __cdecl __p___argc();
_ACRTIMP char*** __cdecl __p___argv();
}

// The program's own main, whatever parameters it declares: the arguments are passed in registers.
int programMain(int argc, char** argv, char** environment) __asm__("main");

extern "C" __attribute__((no_stack_protector)) int mainCRTStartup() {
    __security_init_cookie();
    _set_app_type(_crt_console_app);
    if (_configure_narrow_argv(_crt_argv_unexpanded_arguments) != 0 ||
        _initialize_narrow_environment() != 0 || !vcruntime_standin::runInitializers()) {
        _exit(255);
    }
    exit(programMain(*__p___argc(), *__p___argv(), _get_initial_narrow_environment()));
}
