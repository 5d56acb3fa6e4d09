#include <signal.h>
#include <unistd.h>

#include <iterator>

#include "crash_report.h"

namespace {

struct CrashSignal {
    int number;
    const char* name;
};

constexpr CrashSignal CrashSignals[] = {
    {SIGABRT, "SIGABRT"}, {SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"},
    {SIGFPE, "SIGFPE"},   {SIGILL, "SIGILL"},   {SIGSYS, "SIGSYS"},
};

// What each signal did before: the default, or a handler of whoever runs the program under it
// (a sanitizer's), which then takes the crash on.
struct sigaction previousActions[std::size(CrashSignals)];

extern "C" void onCrash(int number, siginfo_t* info, void*) {
    for (std::size_t i = 0; i < std::size(CrashSignals); ++i) {
        if (CrashSignals[i].number != number) continue;
        char text[1024];
        const std::size_t length = crashLine(CrashSignals[i].name, text, sizeof text);
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text, length);
        sigaction(number, &previousActions[i], nullptr);
    }
    // A signal the system raised for a fault comes again when the instruction runs again, now to
    // the previous action; one that was sent (abort(), kill) is sent again.
    if (info->si_code <= 0) raise(number);
}

}  // namespace

void reportCrashes() {
    // Called once here, so that the dynamic linker has bound it before a handler needs it.
    char unused[1];
    crashLine("", unused, sizeof unused);
    for (std::size_t i = 0; i < std::size(CrashSignals); ++i) {
        struct sigaction action {};
        action.sa_sigaction = onCrash;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigaction(CrashSignals[i].number, &action, &previousActions[i]);
    }
}
