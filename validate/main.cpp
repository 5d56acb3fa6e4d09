// halvane-validate: loads a plugin module the way the mod host does and runs named checks on it.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "check_table.h"
#include "command_line.h"
#include "pluginsdk/host/plugin_host.h"
#include "pluginsdk/host/program_folder.h"

namespace {

constexpr int AllPassed = 0;
constexpr int ACheckFailed = 1;
constexpr int BadUsage = 2;
constexpr int NoPluginModule = 3;

std::vector<std::string> checkNames() {
    std::vector<std::string> names;
    for (const validate::NamedCheck& check : validate::Checks) names.emplace_back(check.name);
    return names;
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
        std::fprintf(stderr, "halvane-validate: %s\n", error.what());
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    validate::CommandLine line;
    try {
        line = validate::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                          checkNames());
    } catch (const validate::UsageError& error) {
        std::fprintf(stderr, "halvane-validate: %s\nTry halvane-validate --help.\n", error.what());
        return BadUsage;
    }
    if (line.help) {
        std::fputs(validate::usageText(checkNames()).c_str(), stdout);
        return AllPassed;
    }

    validate::Settings settings;
    settings.modulePath = line.modulePath.value_or(moduleBesideProgram());
    settings.seed = line.seed ? *line.seed : std::random_device{}();
    settings.steps = line.steps;
    settings.cycles = line.cycles;
    if (!isPluginModule(settings.modulePath)) return NoPluginModule;

    std::printf("module %s, seed %llu, %llu steps, %llu cycles\n", settings.modulePath.c_str(),
                static_cast<unsigned long long>(settings.seed),
                static_cast<unsigned long long>(settings.steps),
                static_cast<unsigned long long>(settings.cycles));
    int failed = 0;
    for (const validate::NamedCheck& check : validate::Checks) {
        if (!line.check.empty() && line.check != check.name) continue;
        const auto start = std::chrono::steady_clock::now();
        validate::Outcome outcome;
        try {
            outcome = check.run(settings);
        } catch (const std::exception& error) {
            outcome = validate::Outcome::fail(std::string("unexpected error: ") + error.what());
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("%s %s (%.2f s): %s", outcome.passed ? "pass" : "fail", check.name,
                    took.count(), outcome.detail.c_str());
        if (!outcome.passed) {
            ++failed;
            std::printf(" [replay: --seed %llu --check %s]",
                        static_cast<unsigned long long>(settings.seed), check.name);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    return failed == 0 ? AllPassed : ACheckFailed;
}
