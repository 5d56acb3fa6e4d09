#include <signal.h>
#include <windows.h>

#include "crash_report.h"

namespace {

struct CrashCode {
    DWORD code;
    const char* name;
};

constexpr CrashCode CrashCodes[] = {
    {EXCEPTION_ACCESS_VIOLATION, "EXCEPTION_ACCESS_VIOLATION"},
    {EXCEPTION_STACK_OVERFLOW, "EXCEPTION_STACK_OVERFLOW"},
    {EXCEPTION_ILLEGAL_INSTRUCTION, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {EXCEPTION_PRIV_INSTRUCTION, "EXCEPTION_PRIV_INSTRUCTION"},
    {EXCEPTION_IN_PAGE_ERROR, "EXCEPTION_IN_PAGE_ERROR"},
    {EXCEPTION_DATATYPE_MISALIGNMENT, "EXCEPTION_DATATYPE_MISALIGNMENT"},
};

void writeCrashLine(const char* crash) {
    char text[1024];
    const std::size_t length = crashLine(crash, text, sizeof text);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(length), &written, nullptr);
}

// The system calls it for an exception no one handled, where it lets the process run it at all
// (not for a stack overrun of the guard page's last reserve, nor under a debugger); the process
// then ends with the exception's code, as it would have.
LONG WINAPI onUnhandledException(EXCEPTION_POINTERS* exception) {
    const DWORD code = exception->ExceptionRecord->ExceptionCode;
    const char* name = "an unhandled exception";
    for (const CrashCode& known : CrashCodes) {
        if (known.code == code) name = known.name;
    }
    writeCrashLine(name);
    return EXCEPTION_CONTINUE_SEARCH;
}

// abort() raises SIGABRT through the C runtime, which ends the process without an exception.
extern "C" void onAbort(int) {
    writeCrashLine("SIGABRT");
    signal(SIGABRT, SIG_DFL);
    raise(SIGABRT);
}

}  // namespace

void reportCrashes() {
    SetUnhandledExceptionFilter(onUnhandledException);
    signal(SIGABRT, onAbort);
}
