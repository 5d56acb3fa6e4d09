#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "check.h"
#include "command_line_rules.h"
#include "report.h"

namespace validate {

// A named level: the steps and cycles one option stands for. --steps and --cycles, given beside
// it, take the place of its numbers.
struct Level {
    const char* option;
    std::uint64_t steps;
    std::uint64_t cycles;
};

inline constexpr Level QuickLevel{"--quick", 10000, LeastCycles};
inline constexpr Level ThoroughLevel{"--thorough", 1000000, 100000};

struct CommandLine {
    bool help = false;
    bool version = false;
    bool list = false;                      // the checks' names, one a line; nothing runs
    bool json = false;                      // one JSON object a line in place of the text
    std::optional<std::string> modulePath;  // default: the module beside the program
    std::optional<std::uint64_t> seed;      // default: a random one
    std::uint64_t steps = DefaultSteps;
    std::uint64_t cycles = DefaultCycles;
    std::vector<std::string> checks;         // in the order given, each once; empty for all
    bool inProcess = false;                  // the checks in this process, not each in a child
    std::optional<std::uint64_t> timeLimit;  // seconds, in place of each check's own
    std::uint64_t progressMilliseconds = DefaultProgressMilliseconds;  // the progress lines' pace
};

// The range each number may take; every value is written in decimal digits only.
inline constexpr std::uint64_t MostSteps = 1000000000;
inline constexpr std::uint64_t MostCycles = 1000000000;
inline constexpr std::uint64_t MostSeconds = 1000000;
inline constexpr std::uint64_t MostProgressMilliseconds = 1000 * MostSeconds;

// `arguments` without the program's name. Throws UsageError, which names the option and what is
// wrong with it. `checkNames` are the names --check accepts.
CommandLine parseCommandLine(const std::vector<std::string>& arguments,
                             const std::vector<std::string>& checkNames);

// `limits` says, for each check in the order of `checkNames`, how long it may take.
std::string usageText(const std::vector<std::string>& checkNames,
                      const std::vector<std::string>& limits);

}  // namespace validate
