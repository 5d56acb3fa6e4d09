#include "termination_signals.h"

#include <atomic>

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <csignal>
#endif

namespace {

// Lock-free, so the handlers may use them.
std::atomic<int> savesUnderWay{0};
static_assert(std::atomic<int>::is_always_lock_free);

#if defined(_WIN32)

// Runs on a thread of its own; returning FALSE lets the default handler end the process.
BOOL WINAPI onConsoleEvent(DWORD) {
    while (savesUnderWay.load() > 0) Sleep(10);
    return FALSE;
}

#else

constexpr int TerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The signal that came during a save, 0 for none.
std::atomic<int> deferredSignal{0};

// The signal's own default action, so that the program ends as the signal says.
void endBy(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

extern "C" void onTerminationSignal(int signal) {
    deferredSignal.store(signal);
    if (savesUnderWay.load() == 0) endBy(signal);
}

#endif

}  // namespace

void deferTerminationDuringSaves() {
#if defined(_WIN32)
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
#else
    for (int signal : TerminationSignals) {
        struct sigaction action {};
        action.sa_handler = onTerminationSignal;
        sigemptyset(&action.sa_mask);
        for (int other : TerminationSignals) sigaddset(&action.sa_mask, other);
        action.sa_flags = SA_RESTART;
        // A signal ignored by whoever started the program stays ignored.
        struct sigaction previous {};
        sigaction(signal, nullptr, &previous);
        if (previous.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
    }
#endif
}

SaveUnderWay::SaveUnderWay() {
    savesUnderWay.fetch_add(1);
}

SaveUnderWay::~SaveUnderWay() {
    if (savesUnderWay.fetch_sub(1) != 1) return;
#if !defined(_WIN32)
    if (const int signal = deferredSignal.load()) endBy(signal);
#endif
}
