// halvane-validate: loads a plugin module the way the mod host does and runs named checks on it,
// each in a child process of its own unless --in-process says otherwise.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "check_process.h"
#include "check_table.h"
#include "command_line.h"
#include "host_version.h"
#include "module_beside_program.h"
#include "pluginsdk/host/plugin_error.h"
#include "pluginsdk/host/plugin_host.h"
#include "printable_text.h"
#include "report.h"

namespace {

// The program's exit statuses. finished also returns ACheckFailed when standard output could not
// be written, so a status of 0 says that the output got through as well.
constexpr int AllPassed = 0;
constexpr int ACheckFailed = 1;
constexpr int BadUsage = 2;
constexpr int NoPluginModule = 3;

// In the order of the Checks table, which is also the order of a run when no --check is given.
// limitTexts walks the same table, so the two lists match index by index, as usageText needs.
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

// The module opened and its record checked once, before any check: a file that is no plugin
// module is one error, not a failure of every check. Runs nothing of the module but its start-up.
// With `json`, the refusal is also a JSON object on standard output, {"error": "..."}, for a
// program that reads only that. The module's path is echoed as other texts are, cut short.
bool isPluginModule(const std::string& path, validate::Output& out, bool json) {
    try {
        pluginsdk::ModuleLibrary library(path);
        pluginsdk::checkedRecord(library);
        return true;
    } catch (const pluginsdk::ModuleError& error) {
        const std::string message = withExcerptOf(error.what(), path);
        std::fprintf(stderr, "halvane-validate: %s\n", terminalText(message).c_str());
        if (json) out.line("{\"error\": " + jsonString(message) + "}");
        return false;
    }
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs the check in this process, with no time limit applied here. `settings` is a copy because
// the progress callback put into it refers to this call's own `start`, and the caller's settings
// must not keep it.
validate::Outcome runHere(const validate::NamedCheck& check, validate::Settings settings,
                          validate::Report& report, double& seconds) {
    const auto start = std::chrono::steady_clock::now();
    settings.progress = [&](std::uint64_t done, std::uint64_t total) {
        report.progress(check.name, {done, total}, secondsSince(start));
    };
    validate::Outcome outcome;
    try {
        outcome = check.run(settings);
    } catch (...) {
        // An exception that escapes a check becomes that check's failure, so the remaining checks
        // still run and `seconds` is still set below.
        outcome = validate::Outcome::fail("unexpected error: " + pluginsdk::errorInFlight());
    }
    seconds = secondsSince(start);
    return outcome;
}

// The check in a child process: this program with --in-process, the same settings, that check.
// The verdict is the child's, or a failure saying how the child ended without one.
validate::Outcome runInChild(const validate::NamedCheck& check, const validate::Settings& settings,
                             std::uint64_t limit, std::uint64_t progressMilliseconds,
                             validate::Report& report, double& seconds) {
    const std::vector<std::string> arguments{"--in-process",
                                             "--check",
                                             check.name,
                                             "--seed",
                                             std::to_string(settings.seed),
                                             "--steps",
                                             std::to_string(settings.steps),
                                             "--cycles",
                                             std::to_string(settings.cycles),
                                             "--progress-every",
                                             std::to_string(progressMilliseconds),
                                             "--module",
                                             settings.modulePath};
    const auto start = std::chrono::steady_clock::now();
    const validate::ChildCheck child =
        validate::runCheckInChild(arguments, check.name, limit, {}, [&](const std::string& text) {
            if (const auto count = validate::progressOf(text, check.name)) {
                report.relayProgress(check.name, *count, secondsSince(start));
            } else {
                report.other(text);
            }
        });
    seconds = child.seconds;
    if (child.trouble.empty()) return validate::outcomeOf(*child.verdict, check.name);
    return validate::Outcome::fail(child.trouble);
}

// Returns a reference into the Checks table, not a copy. The names come from that table or from
// --check, which accepts only its names, so the throw marks a mistake in the program, not in its
// usage.
const validate::NamedCheck& checkNamed(const std::string& name) {
    for (const validate::NamedCheck& check : validate::Checks) {
        if (check.name == name) return check;
    }
    throw std::logic_error("no check is named " + name);
}

// The stream of the program's own lines. In a check's process, the one its validator gave it. With
// --json, a copy of standard output, and standard output itself becomes standard error, so that
// what the plugin prints there never comes between the JSON lines.
std::FILE* ownStream(const validate::CommandLine& line) {
    if (line.inProcess) {
        if (std::FILE* given = validate::checkProcessStream()) return given;
    }
    if (!line.json) return stdout;
    const int copy = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (copy < 0) return stdout;
    std::FILE* stream = fdopen(copy, "w");
    if (!stream) {
        close(copy);
        return stdout;
    }
    dup2(STDERR_FILENO, STDOUT_FILENO);
    return stream;
}

// Every ending that printed to standard output passes through here. A write problem overrides
// `status`, even a pass, and is told on standard error because standard output is what failed.
int finished(validate::Output& out, int status) {
    const std::string problem = out.problem();
    if (problem.empty()) return status;
    std::fprintf(stderr, "halvane-validate: cannot write the output: %s\n", problem.c_str());
    return ACheckFailed;
}

}  // namespace

int main(int argc, char** argv) {
    validate::CommandLine line;
    try {
        line = validate::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                          checkNames());
    } catch (const UsageError& error) {
        std::fprintf(stderr, "halvane-validate: %s\nTry halvane-validate --help.\n", error.what());
        return BadUsage;
    }
    std::FILE* const stream = ownStream(line);
    validate::Output out(stream);
    if (line.help) {
        std::string usage = validate::usageText(checkNames(), limitTexts());
        usage.pop_back();
        out.line(usage);
        return finished(out, AllPassed);
    }
    if (line.version) {
        out.line(std::string("halvane-validate ") + HostVersion);
        return finished(out, AllPassed);
    }
    if (line.list) {
        for (const std::string& name : checkNames()) out.line(name);
        return finished(out, AllPassed);
    }

    validate::Settings settings;
    settings.modulePath = line.modulePath.value_or(halvaneModuleBesideProgram());
    settings.seed = line.seed ? *line.seed : std::random_device{}();
    settings.steps = line.steps;
    settings.cycles = line.cycles;
    if (!isPluginModule(settings.modulePath, out, line.json)) return finished(out, NoPluginModule);

    validate::Report report(out, line.json, isatty(fileno(stream)) == 1,
                            static_cast<double>(line.progressMilliseconds) / 1000);
    if (!line.inProcess) validate::endChecksWithTheProgram();
    report.header(settings);
    const std::vector<std::string> chosen = line.checks.empty() ? checkNames() : line.checks;
    int passed = 0;
    int failed = 0;
    for (const std::string& name : chosen) {
        const validate::NamedCheck& check = checkNamed(name);
        double seconds = 0;
        validate::Outcome outcome;
        std::optional<std::uint64_t> limit;
        if (line.inProcess) {
            outcome = runHere(check, settings, report, seconds);
        } else {
            limit =
                line.timeLimit ? *line.timeLimit : validate::limitSeconds(check.limit, settings);
            outcome =
                runInChild(check, settings, *limit, line.progressMilliseconds, report, seconds);
        }
        report.verdict(check.name, outcome, seconds, settings, limit);
        ++(outcome.passed ? passed : failed);
    }
    report.summary(passed, failed);
    return finished(out, failed == 0 ? AllPassed : ACheckFailed);
}
