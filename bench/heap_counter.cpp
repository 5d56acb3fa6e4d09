// The C allocation functions, replaced so that every heap block the process takes can be counted
// and traced to the code that asked for it. Built only without sanitizers, which replace them too.
#include "heap_counter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>

extern "C" {
// These are glibc's own entry points. The replacements below forward to them, since calling malloc
// from within malloc would recurse without end.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

constexpr int TraceDepth = 16;

std::atomic<bool> counting{false};
std::atomic<std::uint64_t> moduleBlocks{0};
std::atomic<std::uint64_t> hostBlocks{0};
// Borrowed from startCounting's caller, so the text must outlive the counting.
const char* moduleFileName = "";
thread_local bool tracing = false;  // the tracer itself may allocate

// Compares tails because the loader may report a full path: "/opt/Halvane.so" matches
// "Halvane.so".
bool endsWith(const char* text, const char* tail) {
    const std::size_t length = std::strlen(text);
    const std::size_t tailLength = std::strlen(tail);
    return length >= tailLength && std::strcmp(text + length - tailLength, tail) == 0;
}

bool isRuntime(const char* file) {
    return std::strstr(file, "libstdc++") || std::strstr(file, "libc.so") ||
           std::strstr(file, "libgcc_s");
}

// Kept out of line so that it has a stack frame of its own; the frame numbers tested below rely on
// that.
__attribute__((noinline)) void count() {
    if (!counting.load(std::memory_order_relaxed) || tracing) return;
    tracing = true;
    void* frames[TraceDepth];
    const int depth = backtrace(frames, TraceDepth);
    bool fromModule = false;
    // Frame 0 is this file; the first frame outside it and outside the runtime libraries asked.
    Dl_info self{};
    dladdr(reinterpret_cast<void*>(&count), &self);
    for (int i = 1; i < depth; ++i) {
        Dl_info info{};
        if (!dladdr(frames[i], &info) || !info.dli_fname) continue;
        // Only frames 1 and 2 are passed over for lying in this binary. If the benchmark itself
        // uses new, the frames may run count, malloc, operator new in libstdc++, benchmark: 1 is
        // skipped here, 2 as runtime, and 3 is charged to the host.
        if (info.dli_fbase == self.dli_fbase && i < 3) continue;
        if (isRuntime(info.dli_fname)) continue;
        fromModule = endsWith(info.dli_fname, moduleFileName);
        break;
    }
    (fromModule ? moduleBlocks : hostBlocks).fetch_add(1, std::memory_order_relaxed);
    tracing = false;
}

}  // namespace

namespace bench {

void startCounting(const char* moduleFile) {
    moduleFileName = moduleFile;
    moduleBlocks = 0;
    hostBlocks = 0;
    // Set last, so that counting begins with the name and the zeroed totals in place.
    counting = true;
}

HeapCounts stopCounting() {
    counting = false;
    return {moduleBlocks.load(), hostBlocks.load()};
}

}  // namespace bench

extern "C" {

void* malloc(std::size_t size) {
    count();
    return __libc_malloc(size);
}

// The parameter's trailing underscore keeps it from hiding count().
void* calloc(std::size_t count_, std::size_t size) {
    count();
    return __libc_calloc(count_, size);
}

void* realloc(void* block, std::size_t size) {
    count();
    return __libc_realloc(block, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    count();
    return __libc_memalign(alignment, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
    count();
    void* taken = __libc_memalign(alignment, size);
    // Failure is told by the return value alone, and *block stays untouched.
    if (!taken) return ENOMEM;
    *block = taken;
    return 0;
}

// Releases are not counted: the totals are blocks taken, not blocks still held.
void free(void* block) {
    __libc_free(block);
}
}
