#include "termination_signals.h"

#include <atomic>

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <pthread.h>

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

// While InterruptsAtThePrompt lives: the thread waiting at the prompt, set before the flag, and
// whether a SIGINT came.
std::atomic<bool> interruptsAtThePrompt{false};
std::atomic<pthread_t> promptThread{};
std::atomic<bool> interruptCame{false};
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<pthread_t>::is_always_lock_free);

// The signal's own default action, so that the program ends as the signal says.
void endBy(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

extern "C" void onTerminationSignal(int signal) {
    if (signal == SIGINT && interruptsAtThePrompt.load()) {
        interruptCame.store(true);
        // A signal sent to the process may reach any of its threads; the one at the prompt gets
        // it too, so that its read ends.
        const pthread_t prompt = promptThread.load();
        if (!pthread_equal(pthread_self(), prompt)) pthread_kill(prompt, signal);
        return;
    }
    deferredSignal.store(signal);
    if (savesUnderWay.load() == 0) endBy(signal);
}

#endif

#if !defined(_WIN32)
// The handler's action; a read it interrupts fails with EINTR unless `restart`.
struct sigaction handlerAction(bool restart) {
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    for (int other : TerminationSignals) sigaddset(&action.sa_mask, other);
    action.sa_flags = restart ? SA_RESTART : 0;
    return action;
}

// Whether the handler takes SIGINT: not when whoever started the program had it ignored.
bool handlerTakesInterrupts() {
    struct sigaction current {};
    sigaction(SIGINT, nullptr, &current);
    return current.sa_handler == onTerminationSignal;
}
#endif

}  // namespace

void deferTerminationDuringSaves() {
#if defined(_WIN32)
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
#else
    const struct sigaction action = handlerAction(true);
    for (int signal : TerminationSignals) {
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

#if !defined(_WIN32)
InterruptsAtThePrompt::InterruptsAtThePrompt() {
    if (!handlerTakesInterrupts()) return;
    promptThread.store(pthread_self());
    interruptCame.store(false);
    interruptsAtThePrompt.store(true);
    const struct sigaction action = handlerAction(false);
    sigaction(SIGINT, &action, nullptr);
}

InterruptsAtThePrompt::~InterruptsAtThePrompt() {
    if (!interruptsAtThePrompt.load()) return;
    const struct sigaction action = handlerAction(true);
    sigaction(SIGINT, &action, nullptr);
    interruptsAtThePrompt.store(false);
}

bool InterruptsAtThePrompt::taken() {
    return interruptCame.exchange(false);
}
#endif
