/*
 * Writes what the program reports, as text or as JSON lines, and reads the text form back. Report
 * picks the form and hands finished lines to Output, which flushes each one and remembers the
 * first write error for the end of the run. A check's child process writes its verdict and
 * progress as text through verdictLine and Report::show; the parent takes them apart with
 * outcomeOf and progressOf. Writer and reader therefore have to change together.
 */
#include "report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>

#include "printable_text.h"

namespace validate {

namespace {

// Back to the start of the terminal's line, and everything on it erased.
constexpr const char* ClearLine = "\r\x1b[K";

}  // namespace

// A status left on the terminal is erased first; otherwise no control characters are written,
// which keeps piped output plain.
void Output::line(const std::string& text) {
    write((statusShown_ ? ClearLine : "") + text + "\n");
    statusShown_ = false;
}

// Ends without a newline, so that the next status or line can replace it.
void Output::status(const std::string& text) {
    write(ClearLine + text);
    statusShown_ = true;
}

void Output::write(const std::string& text) {
    // Flushed at every write, so that a reader on a pipe gets each line at once and an error shows
    // early.
    if (std::fputs(text.c_str(), stream_) < 0 || std::fflush(stream_) != 0) failed(errno);
}

std::string Output::problem() {
    // ferror stays set after an earlier failure, so this catches one even when the last flush
    // succeeds.
    if (std::fflush(stream_) != 0 || std::ferror(stream_)) failed(errno);
    return problem_;
}

void Output::failed(int error) {
    // The first error is kept, as later ones may be mere consequences. An errno of 0 still gives a
    // text, because an empty problem_ means success.
    if (problem_.empty()) problem_ = error ? std::strerror(error) : "the stream failed";
}

namespace {

constexpr const char* ProgramName = "halvane-validate";

std::string secondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

// Shared by verdictLine, which appends it, and outcomeOf, which searches for it.
constexpr const char* ReplayStart = " [replay: ";

// `text` as one word of a POSIX shell: as it is when it holds nothing the shell reads, quoted
// otherwise.
std::string shellWord(const std::string& text) {
    // An empty text must be quoted too, or the word would vanish from the command.
    const bool plain = !text.empty() && text.find_first_not_of(
                                            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "0123456789_-+=.,/:@%") == std::string::npos;
    if (plain) return text;
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
    // and opens them again: it's becomes 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

std::string replayCommand(const std::string& check, const Settings& settings,
                          std::optional<std::uint64_t> limitSeconds) {
    std::string command = std::string(ProgramName) + " --seed " + std::to_string(settings.seed) +
                          " --steps " + std::to_string(settings.steps) + " --cycles " +
                          std::to_string(settings.cycles);
    // No limit means the check ran in the validator's own process, so the replay does the same.
    command += limitSeconds ? " --time-limit " + std::to_string(*limitSeconds) : " --in-process";
    // The "--" lets a module path that starts with "-" be read as the module.
    return command + " --check " + shellWord(check) + " -- " + shellWord(settings.modulePath);
}

std::string verdictLine(const std::string& check, const Outcome& outcome, double seconds,
                        const std::string& replay) {
    std::string line = std::string(outcome.passed ? "pass " : "fail ") + check + " (" +
                       secondsText(seconds) + " s): " + outcome.detail;
    if (!outcome.passed) line += ReplayStart + replay + "]";
    return line;
}

// Reverses verdictLine. For check "a", the line "fail a (0.13 s): broken [replay: halvane-validate
// ...]" gives passed false and detail "broken". A line that does not start with "pass a (" counts
// as a failure, and one without "): " becomes the detail as a whole.
Outcome outcomeOf(const std::string& line, const std::string& check) {
    Outcome outcome;
    outcome.passed = line.rfind("pass " + check + " (", 0) == 0;
    const std::size_t start = line.find("): ");
    outcome.detail = start == std::string::npos ? line : line.substr(start + 3);
    // The replay is the last thing on a failure's line, and the program's name starts it.
    const std::string replayStart = ReplayStart + std::string(ProgramName) + " ";
    // Searched from the end, so that a detail which quotes such a mark itself loses only the real
    // replay.
    const std::size_t replay = outcome.detail.rfind(replayStart);
    if (!outcome.passed && replay != std::string::npos && outcome.detail.back() == ']')
        outcome.detail.erase(replay);
    return outcome;
}

std::optional<ProgressCount> progressOf(const std::string& line, const std::string& check) {
    const std::string start = "progress " + check + ": ";
    if (line.rfind(start, 0) != 0) return std::nullopt;
    unsigned long long done = 0;
    unsigned long long total = 0;
    // Both numbers must convert: "300 of 1000, ..." gives {300, 1000}. On nullopt the caller
    // treats the line as ordinary output.
    if (std::sscanf(line.c_str() + start.size(), "%llu of %llu,", &done, &total) != 2)
        return std::nullopt;
    return ProgressCount{done, total};
}

std::string summaryLine(int passed, int failed) {
    return std::to_string(passed) + " passed, " + std::to_string(failed) + " failed";
}

void Report::header(const Settings& settings) {
    if (json_) {
        out_.line("{\"module\": " + jsonString(settings.modulePath) + ", \"seed\": " +
                  std::to_string(settings.seed) + ", \"steps\": " + std::to_string(settings.steps) +
                  ", \"cycles\": " + std::to_string(settings.cycles) + "}");
        return;
    }
    out_.line("module " + terminalText(settings.modulePath) + ", seed " +
              std::to_string(settings.seed) + ", " + std::to_string(settings.steps) + " steps, " +
              std::to_string(settings.cycles) + " cycles");
}

void Report::verdict(const std::string& check, const Outcome& outcome, double seconds,
                     const Settings& settings, std::optional<std::uint64_t> limitSeconds) {
    // Seconds start again at 0 for each check, so a threshold left from a long check would silence
    // the next one.
    nextProgress_ = paceSeconds_;
    const std::string replay = replayCommand(check, settings, limitSeconds);
    if (!json_) {
        out_.line(verdictLine(check, outcome, seconds, replay));
        return;
    }
    out_.line("{\"check\": " + jsonString(check) + ", \"verdict\": \"" +
              (outcome.passed ? "pass" : "fail") + "\", \"seconds\": " + secondsText(seconds) +
              ", \"seed\": " + std::to_string(settings.seed) + ", \"replay\": " +
              jsonString(replay) + ", \"message\": " + jsonString(outcome.detail) + "}");
}

void Report::other(const std::string& text) {
    // Stray output is wrapped in an object, so that every line stays JSON.
    out_.line(json_ ? "{\"output\": " + jsonString(text) + "}" : terminalText(text));
}

void Report::progress(const std::string& check, ProgressCount count, double seconds) {
    if (seconds < nextProgress_) return;
    // Counted from the report just made, not from a fixed grid: at a pace of 5 s, one shown at 5.2
    // s puts the next at 10.2 s or later.
    nextProgress_ = seconds + (terminal_ ? ProgressStatusSeconds : paceSeconds_);
    show(check, count, seconds);
}

// Not held back here, because the child was given the same pace and has already applied it.
void Report::relayProgress(const std::string& check, ProgressCount count, double seconds) {
    show(check, count, seconds);
}

void Report::show(const std::string& check, ProgressCount count, double seconds) {
    // Without a finished step there is no pace to reckon with, and the division below would be by
    // zero. Otherwise 250 of 1000 after 10 s leaves 10 * 750 / 250 = 30 s. The min makes the rest
    // 0, not a wrapped number, if done exceeds total.
    if (count.done == 0 || count.total == 0) return;
    // The rest at the pace so far.
    const double left = seconds *
                        static_cast<double>(count.total - std::min(count.done, count.total)) /
                        static_cast<double>(count.done);
    const std::string done = std::to_string(count.done);
    const std::string total = std::to_string(count.total);
    if (json_) {
        out_.line("{\"progress\": " + jsonString(check) + ", \"done\": " + done +
                  ", \"total\": " + total + ", \"seconds\": " + secondsText(seconds) +
                  ", \"left\": " + secondsText(left) + "}");
    } else if (terminal_) {
        out_.status(check + ": " + done + " of " + total + ", about " + secondsText(left) +
                    " s left");
    } else {
        // progressOf reads this line up to the comma after the total, so that part must keep its
        // form.
        out_.line("progress " + check + ": " + done + " of " + total + ", " + secondsText(seconds) +
                  " s so far, about " + secondsText(left) + " s left");
    }
}

void Report::summary(int passed, int failed) {
    out_.line(json_ ? "{\"passed\": " + std::to_string(passed) +
                          ", \"failed\": " + std::to_string(failed) + "}"
                    : summaryLine(passed, failed));
}

}  // namespace validate
