// Thread-safe initialization of function-local statics, in the scheme the compiler emits: a guard
// is 0 before, -1 during and an epoch number after initialization; a thread skips the lock once its
// own epoch has caught up with the guard.
#include <windows.h>

#include <climits>

namespace {

SRWLOCK lock = SRWLOCK_INIT;
CONDITION_VARIABLE initialized = CONDITION_VARIABLE_INIT;
int globalEpoch = INT_MIN;

constexpr int Uninitialized = 0;
constexpr int BeingInitialized = -1;

}  // namespace

extern "C" {

__declspec(thread) int _Init_thread_epoch = INT_MIN;

// Returns with *guard -1 if this thread is to initialize the object; otherwise once another
// thread has finished it.
void __cdecl _Init_thread_header(int* guard) {
    AcquireSRWLockExclusive(&lock);
    while (*guard == BeingInitialized) SleepConditionVariableSRW(&initialized, &lock, INFINITE, 0);
    if (*guard == Uninitialized) {
        *guard = BeingInitialized;
    } else {
        _Init_thread_epoch = globalEpoch;
    }
    ReleaseSRWLockExclusive(&lock);
}

void __cdecl _Init_thread_footer(int* guard) {
    AcquireSRWLockExclusive(&lock);
    ++globalEpoch;
    *guard = globalEpoch;
    _Init_thread_epoch = globalEpoch;
    ReleaseSRWLockExclusive(&lock);
    WakeAllConditionVariable(&initialized);
}

// The initializer threw: the next thread to arrive tries again.
void __cdecl _Init_thread_abort(int* guard) {
    AcquireSRWLockExclusive(&lock);
    *guard = Uninitialized;
    ReleaseSRWLockExclusive(&lock);
    WakeAllConditionVariable(&initialized);
}
}
