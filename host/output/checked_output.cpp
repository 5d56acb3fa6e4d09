/*
 * Puts a stream buffer of its own over the descriptor of standard output, so that a failed write
 * is noticed and its reason kept. Text gathers in the buffer until it is full or flushed, and then
 * writeOut() hands it to the descriptor. The first failure stops all later writes. keepApart()
 * moves the stream to a copy of the descriptor, and finish() has to come last, because destruction
 * does not flush.
 */
#include "checked_output.h"

#include <cerrno>
#include <cstring>
#include <streambuf>
#include <vector>

#if defined(_WIN32)
#  include <io.h>
#else
#  include <fcntl.h>
#  include <unistd.h>
#endif

namespace {

constexpr int StandardOutput = 1;
constexpr int StandardError = 2;
constexpr std::size_t BufferBytes = 8192;

}  // namespace

class CheckedOutput::Buffer : public std::streambuf {
public:
    explicit Buffer(bool closed) : bytes_(BufferBytes) {
        // Starting out as failed keeps writeOut() from touching descriptor 1, which may since have
        // been given to another file.
        if (closed) failure_ = "it is closed";
        setp(bytes_.data(), bytes_.data() + bytes_.size());
    }

    const std::optional<std::string>& failure() const { return failure_; }

    void keepApart() {
        writeOut();
#if defined(_WIN32)
        // The copy is made before _dup2 replaces descriptor 1; afterwards the original output
        // could no longer be reached through it.
        const int copy = _dup(StandardOutput);
        if (copy < 0 || _dup2(StandardError, StandardOutput) != 0) return;
#else
        // The lowest number allowed is 3, so the copy cannot land on a standard descriptor that
        // happens to be free. Close-on-exec keeps it out of programs started from here.
        const int copy = fcntl(StandardOutput, F_DUPFD_CLOEXEC, StandardError + 1);
        if (copy < 0 || dup2(StandardError, StandardOutput) < 0) return;
#endif
        descriptor_ = copy;
    }

protected:
    int_type overflow(int_type c) override {
        // Called when the buffer is full: with 8192 bytes waiting, the next one triggers the write
        // and then becomes the first byte of the emptied buffer.
        if (!writeOut()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        // Success must not look like eof, even when c itself was eof and there was nothing to
        // store.
        return traits_type::not_eof(c);
    }
    int sync() override {
        return writeOut() ? 0 : -1;
    }

private:
    // Writes what is buffered; false once any write has failed.
    bool writeOut() {
        const char* at = pbase();
        // A write may take only part: if 5000 of 8192 bytes went, the next round offers the other
        // 3192. An interrupted write is simply tried again.
        while (!failure_ && at < pptr()) {
#if defined(_WIN32)
            const int written = _write(descriptor_, at, static_cast<unsigned>(pptr() - at));
#else
            const ssize_t written = write(descriptor_, at, static_cast<std::size_t>(pptr() - at));
            if (written < 0 && errno == EINTR) continue;
#endif
            if (written < 0) {
                failure_ = std::strerror(errno);
                break;
            }
            at += written;
        }
        // Empties the buffer after a failure too; what was left in it is dropped.
        setp(bytes_.data(), bytes_.data() + bytes_.size());
        return !failure_;
    }

    std::vector<char> bytes_;
    std::optional<std::string> failure_;
    int descriptor_ = StandardOutput;
};

CheckedOutput::CheckedOutput(bool closed)
    : buffer_(std::make_unique<Buffer>(closed)), stream_(buffer_.get()) {}

// Defined here because destroying the unique_ptr needs the complete Buffer type.
CheckedOutput::~CheckedOutput() = default;

void CheckedOutput::keepApart() {
    stream_.flush();
    buffer_->keepApart();
}

std::optional<std::string> CheckedOutput::finish() {
    stream_.flush();
    // Asks the buffer and not the stream, whose state tells that a write failed but not why.
    return buffer_->failure();
}
