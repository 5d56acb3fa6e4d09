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

// How often a long check's progress is shown through a pipe or in JSON: first after the pace
// (--progress-every, DefaultProgressMilliseconds unless given), then at that pace. On a terminal
// the status line is rewritten every ProgressStatusSeconds after the first.
inline constexpr std::uint64_t DefaultProgressMilliseconds = 3000;
inline constexpr double ProgressStatusSeconds = 0.5;

// "progress NAME: DONE of TOTAL, ...": the line through a pipe, which a check's process also
// prints for the validator that started it. Its numbers, if `line` is one for `check`.
struct ProgressCount {
    std::uint64_t done;
    std::uint64_t total;
};
std::optional<ProgressCount> progressOf(const std::string& line, const std::string& check);

// The command, as one line of a POSIX shell, that runs one check again as it ran: the seed, the
// numbers, the time limit it had (`limitSeconds`, or none: run in this process) and the module
// after "--". How often progress is shown is no part of it.
std::string replayCommand(const std::string& check, const Settings& settings,
                          std::optional<std::uint64_t> limitSeconds);
// A check's verdict as a line of text: "pass NAME (1.23 s): detail"; a failure ends with
// " [replay: COMMAND]".
std::string verdictLine(const std::string& check, const Outcome& outcome, double seconds,
                        const std::string& replay);
// The outcome a line from verdictLine states, without its replay.
Outcome outcomeOf(const std::string& line, const std::string& check);
// The closing line of a run: "N passed, N failed".
std::string summaryLine(int passed, int failed);

// A run as its reader gets it: lines of text, or with `json` one JSON object a line.
class Report {
public:
    // `terminal`: standard output is a terminal, where progress is one line rewritten in place.
    // `paceSeconds`: the delay of the first progress report and the pace of the lines after it.
    Report(Output& out, bool json, bool terminal, double paceSeconds)
        : out_(out),
          json_(json),
          terminal_(terminal && !json),
          paceSeconds_(paceSeconds),
          nextProgress_(paceSeconds) {}

    void header(const Settings& settings);
    // `limitSeconds`: the time limit the check ran under, none in this process.
    void verdict(const std::string& check, const Outcome& outcome, double seconds,
                 const Settings& settings, std::optional<std::uint64_t> limitSeconds);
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
    double paceSeconds_;
    double nextProgress_;
};

}  // namespace validate
