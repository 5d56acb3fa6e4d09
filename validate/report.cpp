#include "report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "printable_text.h"

namespace validate {

void Output::line(const std::string& text) {
    if (std::fputs((text + "\n").c_str(), stdout) < 0 || std::fflush(stdout) != 0) failed(errno);
}

std::string Output::problem() {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) failed(errno);
    return problem_;
}

void Output::failed(int error) {
    if (problem_.empty()) problem_ = error ? std::strerror(error) : "the stream failed";
}

namespace {

constexpr const char* ProgramName = "halvane-validate";

std::string secondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

std::string replaySuffix(const std::string& check, std::uint64_t seed) {
    return " [replay: " + replayArguments(check, seed) + "]";
}

// `text` as one word of a POSIX shell: as it is when it holds nothing the shell reads, quoted
// otherwise.
std::string shellWord(const std::string& text) {
    const bool plain = !text.empty() && text.find_first_not_of(
                                            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "0123456789_-+=.,/:@%") == std::string::npos;
    if (plain) return text;
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

std::string replayArguments(const std::string& check, std::uint64_t seed) {
    return "--seed " + std::to_string(seed) + " --check " + check;
}

std::string verdictLine(const std::string& check, const Outcome& outcome, double seconds,
                        std::uint64_t seed) {
    std::string line = std::string(outcome.passed ? "pass " : "fail ") + check + " (" +
                       secondsText(seconds) + " s): " + outcome.detail;
    if (!outcome.passed) line += replaySuffix(check, seed);
    return line;
}

Outcome outcomeOf(const std::string& line, const std::string& check, std::uint64_t seed) {
    Outcome outcome;
    outcome.passed = line.rfind("pass " + check + " (", 0) == 0;
    const std::size_t start = line.find("): ");
    outcome.detail = start == std::string::npos ? line : line.substr(start + 3);
    const std::string suffix = replaySuffix(check, seed);
    const std::string& detail = outcome.detail;
    if (!outcome.passed && detail.size() >= suffix.size() &&
        detail.compare(detail.size() - suffix.size(), suffix.size(), suffix) == 0)
        outcome.detail.erase(detail.size() - suffix.size());
    return outcome;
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
                     const Settings& settings) {
    const std::uint64_t seed = settings.seed;
    if (!json_) {
        out_.line(verdictLine(check, outcome, seconds, seed));
        return;
    }
    out_.line("{\"check\": " + jsonString(check) + ", \"verdict\": \"" +
              (outcome.passed ? "pass" : "fail") + "\", \"seconds\": " + secondsText(seconds) +
              ", \"seed\": " + std::to_string(seed) + ", \"replay\": " +
              jsonString(std::string(ProgramName) + " " + replayArguments(check, seed) +
                         " --steps " + std::to_string(settings.steps) + " --cycles " +
                         std::to_string(settings.cycles) + " " + shellWord(settings.modulePath)) +
              ", \"message\": " + jsonString(outcome.detail) + "}");
}

void Report::other(const std::string& text) {
    out_.line(json_ ? "{\"output\": " + jsonString(text) + "}" : terminalText(text));
}

void Report::summary(int passed, int failed) {
    out_.line(json_ ? "{\"passed\": " + std::to_string(passed) +
                          ", \"failed\": " + std::to_string(failed) + "}"
                    : summaryLine(passed, failed));
}

}  // namespace validate
