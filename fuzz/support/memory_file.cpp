/*
 * Backs a path with an anonymous memory file. The path goes through this process's own descriptor,
 * so it can be opened only while the object lives.
 */
#include "support/memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what) {
    std::perror(what);
    std::abort();
}

}  // namespace

MemoryFile::MemoryFile() : descriptor_(memfd_create("fuzz-input", MFD_CLOEXEC)) {
    if (descriptor_ < 0) fail("memfd_create");
    path_ = "/proc/self/fd/" + std::to_string(descriptor_);
}

MemoryFile::~MemoryFile() {
    close(descriptor_);
}

void MemoryFile::hold(const std::uint8_t* data, std::size_t size) {
    // Emptying first drops the tail of a longer earlier input.
    if (ftruncate(descriptor_, 0) != 0) fail("ftruncate");
    for (std::size_t written = 0; written < size;) {
        // pwrite may take fewer bytes than asked, so the loop resumes after those written.
        const ssize_t now =
            pwrite(descriptor_, data + written, size - written, static_cast<off_t>(written));
        if (now <= 0) fail("pwrite");
        written += static_cast<std::size_t>(now);
    }
}
