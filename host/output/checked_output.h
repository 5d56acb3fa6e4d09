#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>

// The program's standard output, written straight to its descriptor: the first write that fails
// is remembered with its reason, so that the program can say so and fail instead of finishing as
// if its output had been read.
class CheckedOutput {
public:
    // `closed`: standard output was closed when the program started (StandardStreams).
    explicit CheckedOutput(bool closed);
    ~CheckedOutput();
    CheckedOutput(const CheckedOutput&) = delete;
    CheckedOutput& operator=(const CheckedOutput&) = delete;

    std::ostream& stream() { return stream_; }
    // From now on the program's lines go through a copy of standard output, and standard output
    // itself is standard error, so that what others in the process print there (the plugin) never
    // comes between them. Nothing changes when no copy can be made.
    void keepApart();
    // Writes out what is buffered; then why the output is lost, or nullopt when all of it went.
    std::optional<std::string> finish();

private:
    class Buffer;
    std::unique_ptr<Buffer> buffer_;
    std::ostream stream_;
};
