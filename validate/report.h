#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "check.h"

namespace validate {

// Standard output, a line at a time and flushed at once, so that through a pipe each line is out
// as soon as it is printed and whatever happens to a check the lines before it are out; and a
// record of the first write that failed.
class Output {
public:
    explicit Output(std::FILE* stream) : stream_(stream) {}
    void line(const std::string& text);
    // On a terminal: `text` in place of the line being written, until the next line replaces it.
    void status(const std::string& text);
    // Flushes what is left; the reason of the first failure, or empty.
    std::string problem();

private:
    void write(const std::string& text);
    void failed(int error);
    std::FILE* stream_;
    std::string problem_;
    bool statusShown_ = false;
};

// How often a long check's progress is shown: first after ProgressAfterSeconds, then every
// ProgressLineSeconds through a pipe or in JSON, every ProgressStatusSeconds on a terminal.
inline constexpr double ProgressAfterSeconds = 3;
inline constexpr double ProgressLineSeconds = 3;
inline constexpr double ProgressStatusSeconds = 0.5;

// "progress NAME: DONE of TOTAL, ...": the line through a pipe, which a check's process also
// prints for the validator that started it. Its numbers, if `line` is one for `check`.
struct ProgressCount {
    std::uint64_t done;
    std::uint64_t total;
};
std::optional<ProgressCount> progressOf(const std::string& line, const std::string& check);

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
    // `terminal`: standard output is a terminal, where progress is one line rewritten in place.
    Report(Output& out, bool json, bool terminal)
        : out_(out), json_(json), terminal_(terminal && !json) {}

    void header(const Settings& settings);
    // In JSON, the replay is a whole command: the program, the seed, the numbers, the module.
    void verdict(const std::string& check, const Outcome& outcome, double seconds,
                 const Settings& settings);
    // A line the check's process printed besides its verdict.
    void other(const std::string& text);
    // A long check's progress, `seconds` after its start, if it is time to show it again.
    void progress(const std::string& check, ProgressCount count, double seconds);
    // Progress a check's process reported, at its own pace: shown as it comes.
    void relayProgress(const std::string& check, ProgressCount count, double seconds);
    void summary(int passed, int failed);

private:
    void show(const std::string& check, ProgressCount count, double seconds);

    Output& out_;
    bool json_;
    bool terminal_;
    double nextProgress_ = ProgressAfterSeconds;
};

}  // namespace validate
