#pragma once

#include <cstdint>
#include <string>

#include "check.h"

namespace validate {

// Standard output, a line at a time and flushed at once, so that through a pipe each line is out
// as soon as it is printed and whatever happens to a check the lines before it are out; and a
// record of the first write that failed.
class Output {
public:
    void line(const std::string& text);
    // Flushes what is left; the reason of the first failure, or empty.
    std::string problem();

private:
    void failed(int error);
    std::string problem_;
};

// "--seed N --check NAME": what replays one check.
std::string replayArguments(const std::string& check, std::uint64_t seed);
// A check's verdict as a line of text: "pass NAME (1.23 s): detail", a failure with its replay.
std::string verdictLine(const std::string& check, const Outcome& outcome, double seconds,
                        std::uint64_t seed);
// The outcome a line from verdictLine states.
Outcome outcomeOf(const std::string& line, const std::string& check, std::uint64_t seed);
// The closing line of a run: "N passed, N failed".
std::string summaryLine(int passed, int failed);

// A run as its reader gets it: lines of text, or with `json` one JSON object a line.
class Report {
public:
    Report(Output& out, bool json) : out_(out), json_(json) {}

    void header(const Settings& settings);
    // In JSON, the replay is a whole command: the program, the seed, the numbers, the module.
    void verdict(const std::string& check, const Outcome& outcome, double seconds,
                 const Settings& settings);
    // A line the check's process printed besides its verdict.
    void other(const std::string& text);
    void summary(int passed, int failed);

private:
    Output& out_;
    bool json_;
};

}  // namespace validate
