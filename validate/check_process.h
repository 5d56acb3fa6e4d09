#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace validate {

// How one check ended in a child process of its own.
struct ChildCheck {
    // The verdict line the child printed ("pass NAME (...)" or "fail NAME (...)"), if it did.
    std::optional<std::string> verdict;
    // Empty when the child gave its verdict and ended as it said (exit status 0 for a pass, 1 for
    // a failure); otherwise what went wrong: a signal, the time limit, another exit status.
    std::string trouble;
    double seconds = 0;  // from the start of the child to its end
};

// How much of a check's output is shown: each line cut at `longestLine` bytes, and nothing past
// `mostBytes` in all; what is left out is counted.
struct OutputBounds {
    std::size_t longestLine = 16 * 1024;
    std::size_t mostBytes = 1024 * 1024;
};

// Runs this program again with `arguments` (which name one check, `check`, and --in-process) and
// waits for it at most `limitSeconds`, then kills it; a process the check started that lives on
// holds up nothing. The child's own lines (header, progress, verdict, summary) come on a
// descriptor of their own (checkProcessStream); lines it prints besides its header, verdict and
// summary, and what the plugin prints on standard output, go to `otherLine` as they come, within
// `bounds`. Its standard error is this program's. The child ends with this program, even when
// that is killed.
ChildCheck runCheckInChild(const std::vector<std::string>& arguments, const std::string& check,
                           std::uint64_t limitSeconds, const OutputBounds& bounds,
                           const std::function<void(const std::string&)>& otherLine);

// In a check's process that runCheckInChild started, the stream for the program's own lines,
// which nothing the plugin starts inherits; elsewhere null.
std::FILE* checkProcessStream();

// From now on, SIGTERM, SIGHUP, SIGINT and SIGPIPE kill the running check's process, wait for
// it, and end this program by the same signal. Call once, from main, before the first check.
void endChecksWithTheProgram();

}  // namespace validate
