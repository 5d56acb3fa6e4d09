#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The fewest changes that turn the expected lines into the observed ones, for failures a reader
// can act on and for rewriting expected files.
struct DiffStep {
    enum Kind { Same, OnlyExpected, OnlyObserved };
    Kind kind;
    std::size_t expected;  // index into the expected lines (Same, OnlyExpected)
    std::size_t observed;  // index into the observed lines (Same, OnlyObserved)
};

// `same(observed, expected)` decides whether two lines agree; the steps keep both orders.
std::vector<DiffStep> lineDiff(
    const std::vector<std::string>& expected, const std::vector<std::string>& observed,
    const std::function<bool(const std::string&, const std::string&)>& same);

// The steps as a unified diff with three lines of context, headed by `expectedName` and
// "observed". `expectedNumbers` holds each expected line's number in its file.
std::string unifiedDiff(const std::vector<DiffStep>& steps,
                        const std::vector<std::string>& expected,
                        const std::vector<int>& expectedNumbers,
                        const std::vector<std::string>& observed, const std::string& expectedName);
