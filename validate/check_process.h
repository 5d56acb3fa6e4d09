#pragma once

#include <cstdint>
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

// Runs this program again with `arguments` (which name one check, `check`, and --in-process) and
// waits for it at most `limitSeconds`, then kills it. Lines the child prints besides its header,
// its verdict and its summary go to `otherLine` as they come; its standard error is this
// program's.
ChildCheck runCheckInChild(const std::vector<std::string>& arguments, const std::string& check,
                           std::uint64_t limitSeconds,
                           const std::function<void(const std::string&)>& otherLine);

}  // namespace validate
