/*
 * Builds the line that reports a crash, in the caller's buffer and without allocating, so that it
 * can run inside a signal handler.
 */
#include "crash_report.h"

#include "pluginsdk/host/plugin_call.h"

namespace {

// Copies bytes only: a signal handler may call it.
class LineBuffer {
public:
    LineBuffer(char* buffer, std::size_t size) : buffer_(buffer), size_(size) {}
    LineBuffer& operator<<(const char* text) noexcept {
        // Leaves one byte for the line feed: a buffer of 8 takes at most 7 characters of text.
        // Adding to length_ instead of subtracting from size_ also copes with a size of 0.
        for (; *text && length_ + 1 < size_; ++text) buffer_[length_++] = *text;
        return *this;
    }
    // No terminating NUL is written, so the caller must use the returned length.
    std::size_t end() noexcept {
        if (length_ < size_) buffer_[length_++] = '\n';
        return length_;
    }

private:
    char* buffer_;
    std::size_t size_;
    std::size_t length_ = 0;
};

}  // namespace

std::size_t crashLine(const char* crash, char* buffer, std::size_t size) noexcept {
    LineBuffer line(buffer, size);
    const pluginsdk::PluginCall* call = pluginsdk::pluginCallUnderWay();
    if (!call) {
        line << "halvane-host: crashed (" << crash << ")";
        return line.end();
    }
    line << "halvane-host: the plugin crashed (" << crash << ") in " << call->call.c_str();
    // An empty module name drops the " of " part.
    if (!call->module.empty()) line << " of " << call->module.c_str();
    return line.end();
}
