// halvane-validate: loads a plugin module the way the mod host does and runs named checks on it,
// each in a child process of its own unless --in-process says otherwise.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "check_process.h"
#include "check_table.h"
#include "command_line.h"
#include "pluginsdk/host/plugin_error.h"
#include "pluginsdk/host/plugin_host.h"
#include "pluginsdk/host/program_folder.h"
#include "printable_text.h"

namespace {

constexpr int AllPassed = 0;
constexpr int ACheckFailed = 1;
constexpr int BadUsage = 2;
constexpr int NoPluginModule = 3;

// Standard output, a line at a time, so that whatever happens to a check the lines before it are
// out, and a record of the first write that failed.
class Output {
public:
    void line(const std::string& text) {
        if (std::fputs((text + "\n").c_str(), stdout) < 0 || std::fflush(stdout) != 0)
            failed(errno);
    }
    // Flushes what is left; the reason of the first failure, or empty.
    std::string problem() {
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) failed(errno);
        return problem_;
    }

private:
    void failed(int error) {
        if (problem_.empty()) problem_ = error ? std::strerror(error) : "the stream failed";
    }
    std::string problem_;
};

std::vector<std::string> checkNames() {
    std::vector<std::string> names;
    for (const validate::NamedCheck& check : validate::Checks) names.emplace_back(check.name);
    return names;
}

std::vector<std::string> limitTexts() {
    std::vector<std::string> texts;
    for (const validate::NamedCheck& check : validate::Checks)
        texts.push_back(validate::describeLimit(check.limit));
    return texts;
}

std::string moduleBesideProgram() {
    return (std::filesystem::path(pluginsdk::programFolder()) / HALVANE_MODULE_FILE).string();
}

// The module opened and its record checked once, before any check: a file that is no plugin
// module is one error, not a failure of every check. Runs nothing of the module but its start-up.
bool isPluginModule(const std::string& path) {
    try {
        pluginsdk::ModuleLibrary library(path);
        pluginsdk::checkedRecord(library);
        return true;
    } catch (const pluginsdk::ModuleError& error) {
        std::fprintf(stderr, "halvane-validate: %s\n", terminalText(error.what()).c_str());
        return false;
    }
}

std::string verdictLine(const char* check, const validate::Outcome& outcome, double seconds,
                        std::uint64_t seed) {
    char took[32];
    std::snprintf(took, sizeof took, "%.2f", seconds);
    std::string line = std::string(outcome.passed ? "pass " : "fail ") + check + " (" + took +
                       " s): " + outcome.detail;
    if (!outcome.passed)
        line += " [replay: --seed " + std::to_string(seed) + " --check " + check + "]";
    return line;
}

validate::Outcome runHere(const validate::NamedCheck& check, const validate::Settings& settings) {
    try {
        return check.run(settings);
    } catch (...) {
        return validate::Outcome::fail("unexpected error: " + pluginsdk::errorInFlight());
    }
}

// The check in a child process: this program with --in-process, the same settings, that check.
// The verdict is the child's, or a failure saying how the child ended without one.
std::string runInChild(const validate::NamedCheck& check, const validate::Settings& settings,
                       const validate::CommandLine& line, Output& out, bool& passed) {
    const std::vector<std::string> arguments{"--in-process",
                                             "--check",
                                             check.name,
                                             "--seed",
                                             std::to_string(settings.seed),
                                             "--steps",
                                             std::to_string(settings.steps),
                                             "--cycles",
                                             std::to_string(settings.cycles),
                                             "--module",
                                             settings.modulePath};
    const std::uint64_t limit =
        line.timeLimit ? *line.timeLimit : validate::limitSeconds(check.limit, settings);
    const validate::ChildCheck child = validate::runCheckInChild(
        arguments, check.name, limit, [&](const std::string& text) { out.line(text); });
    if (child.trouble.empty()) {
        passed = child.verdict->rfind("pass ", 0) == 0;
        return *child.verdict;
    }
    passed = false;
    return verdictLine(check.name, validate::Outcome::fail(child.trouble), child.seconds,
                       settings.seed);
}

int finished(Output& out, int status) {
    const std::string problem = out.problem();
    if (problem.empty()) return status;
    std::fprintf(stderr, "halvane-validate: cannot write the output: %s\n", problem.c_str());
    return ACheckFailed;
}

}  // namespace

int main(int argc, char** argv) {
    Output out;
    validate::CommandLine line;
    try {
        line = validate::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                          checkNames());
    } catch (const validate::UsageError& error) {
        std::fprintf(stderr, "halvane-validate: %s\nTry halvane-validate --help.\n", error.what());
        return BadUsage;
    }
    if (line.help) {
        std::string usage = validate::usageText(checkNames(), limitTexts());
        usage.pop_back();
        out.line(usage);
        return finished(out, AllPassed);
    }

    validate::Settings settings;
    settings.modulePath = line.modulePath.value_or(moduleBesideProgram());
    settings.seed = line.seed ? *line.seed : std::random_device{}();
    settings.steps = line.steps;
    settings.cycles = line.cycles;
    if (!isPluginModule(settings.modulePath)) return NoPluginModule;

    out.line("module " + terminalText(settings.modulePath) + ", seed " +
             std::to_string(settings.seed) + ", " + std::to_string(settings.steps) + " steps, " +
             std::to_string(settings.cycles) + " cycles");
    int failed = 0;
    for (const validate::NamedCheck& check : validate::Checks) {
        if (!line.check.empty() && line.check != check.name) continue;
        bool passed = false;
        if (line.inProcess) {
            const auto start = std::chrono::steady_clock::now();
            const validate::Outcome outcome = runHere(check, settings);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            passed = outcome.passed;
            out.line(verdictLine(check.name, outcome, took.count(), settings.seed));
        } else {
            out.line(runInChild(check, settings, line, out, passed));
        }
        if (!passed) ++failed;
    }
    return finished(out, failed == 0 ? AllPassed : ACheckFailed);
}
