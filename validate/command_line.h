#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "check.h"

namespace validate {

// A command line the validator cannot run; what() names the option and what is wrong with it.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CommandLine {
    bool help = false;
    std::optional<std::string> modulePath;  // default: the module beside the program
    std::optional<std::uint64_t> seed;      // default: a random one
    std::uint64_t steps = DefaultSteps;
    std::uint64_t cycles = DefaultCycles;
    std::string check;                       // one check's name; empty for all of them
    bool inProcess = false;                  // the checks in this process, not each in a child
    std::optional<std::uint64_t> timeLimit;  // seconds, in place of each check's own
};

// The range each number may take; every value is written in decimal digits only.
inline constexpr std::uint64_t MostSteps = 1000000000;
inline constexpr std::uint64_t MostCycles = 1000000000;
inline constexpr std::uint64_t MostSeconds = 1000000;

// Throws UsageError. `checkNames` are the names --check accepts.
CommandLine parseCommandLine(const std::vector<std::string>& arguments,
                             const std::vector<std::string>& checkNames);

// `limits` says, for each check in the order of `checkNames`, how long it may take.
std::string usageText(const std::vector<std::string>& checkNames,
                      const std::vector<std::string>& limits);

}  // namespace validate
