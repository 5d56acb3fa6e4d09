// halvane-validate: loads a plugin module the way the mod host does and runs named checks on it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <random>
#include <string>

#include "check.h"
#include "pluginsdk/host/program_folder.h"

namespace {

struct NamedCheck {
    const char* name;
    validate::Outcome (*run)(const validate::Settings&);
};

constexpr NamedCheck Checks[] = {
    {"cycles", &validate::checkCycles},      {"random-sequence", &validate::checkRandomSequence},
    {"faults", &validate::checkFaults},      {"threads", &validate::checkThreads},
    {"bad-input", &validate::checkBadInput},
};

constexpr char Usage[] =
    "usage: halvane-validate [--module PATH] [--seed N] [--steps N] [--cycles N] [--check NAME]\n"
    "checks: cycles, random-sequence, faults, threads, bad-input (default: all)\n";

std::string moduleBesideProgram() {
    return (std::filesystem::path(pluginsdk::programFolder()) / HALVANE_MODULE_FILE).string();
}

bool parseNumber(const char* text, std::uint64_t& number) {
    char* end = nullptr;
    number = std::strtoull(text, &end, 10);
    return *text != '\0' && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    validate::Settings settings;
    settings.modulePath = moduleBesideProgram();
    settings.seed = std::random_device{}();
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool understood = value != nullptr;
        if (understood && option == "--module") {
            settings.modulePath = value;
        } else if (understood && option == "--check") {
            only = value;
        } else if (understood && option == "--seed") {
            understood = parseNumber(value, settings.seed);
        } else if (understood && option == "--steps") {
            understood = parseNumber(value, settings.steps);
        } else if (understood && option == "--cycles") {
            understood = parseNumber(value, settings.cycles);
        } else {
            understood = false;
        }
        if (!understood) {
            std::fputs(Usage, stderr);
            return 2;
        }
        ++i;
    }

    std::printf("module %s, seed %llu, %llu steps, %llu cycles\n", settings.modulePath.c_str(),
                static_cast<unsigned long long>(settings.seed),
                static_cast<unsigned long long>(settings.steps),
                static_cast<unsigned long long>(settings.cycles));
    int failed = 0;
    int ran = 0;
    for (const NamedCheck& check : Checks) {
        if (!only.empty() && only != check.name) continue;
        ++ran;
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
    if (ran == 0) {
        std::fprintf(stderr, "no check named %s\n%s", only.c_str(), Usage);
        return 2;
    }
    return failed == 0 ? 0 : 1;
}
