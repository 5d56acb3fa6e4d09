#include "command_line.h"

#include <algorithm>
#include <limits>

namespace validate {

namespace {

// A whole number in [least, most], written in decimal digits only: no sign, no white space.
std::uint64_t number(const std::string& option, const std::string& text, std::uint64_t least,
                     std::uint64_t most) {
    const std::string range =
        "give a whole number from " + std::to_string(least) + " to " + std::to_string(most);
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        throw UsageError(option + " \"" + text + "\" is not a number of decimal digits; " + range);
    }
    std::uint64_t value = 0;
    for (char digit : text) {
        const auto next = static_cast<std::uint64_t>(digit - '0');
        if (value > (most - next) / 10)
            throw UsageError(option + " " + text + " is too large; " + range);
        value = value * 10 + next;
    }
    if (value < least) throw UsageError(option + " " + text + " is too small; " + range);
    return value;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments,
                             const std::vector<std::string>& checkNames) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--help" || option == "-h") {
            line.help = true;
            continue;
        }
        if (option != "--module" && option != "--seed" && option != "--steps" &&
            option != "--cycles" && option != "--check") {
            throw UsageError(option.rfind('-', 0) == 0 ? "unknown option " + option
                                                       : "unexpected argument " + option);
        }
        if (i + 1 == arguments.size()) throw UsageError(option + " needs a value");
        const std::string& value = arguments[++i];
        if (option == "--module") {
            if (value.empty()) throw UsageError("--module needs a file's path, not an empty text");
            line.modulePath = value;
        } else if (option == "--seed") {
            line.seed = number(option, value, 0, std::numeric_limits<std::uint64_t>::max());
        } else if (option == "--steps") {
            line.steps = number(option, value, 1, MostSteps);
        } else if (option == "--cycles") {
            line.cycles = number(option, value, LeastCycles, MostCycles);
        } else {
            if (std::find(checkNames.begin(), checkNames.end(), value) == checkNames.end())
                throw UsageError("--check: no check is named \"" + value + "\"");
            line.check = value;
        }
    }
    return line;
}

std::string usageText(const std::vector<std::string>& checkNames) {
    std::string names;
    for (const std::string& name : checkNames) names += (names.empty() ? "" : ", ") + name;
    const auto range = [](std::uint64_t fallback, std::uint64_t least, std::uint64_t most) {
        return "(default " + std::to_string(fallback) + ", from " + std::to_string(least) + " to " +
               std::to_string(most) + ")";
    };
    return "usage: halvane-validate [--module PATH] [--seed N] [--steps N] [--cycles N] "
           "[--check NAME]\n\n"
           "Loads a plugin module as the mod host does and runs named checks on it, printing\n"
           "one line per check, pass or fail, with the seed that replays a failure.\n\n"
           "  --module PATH   the module (default: the Halvane module beside this program)\n"
           "  --seed N        the seed of the random checks (default: a random one)\n"
           "  --steps N       random steps, and rounds of the thread check\n"
           "                  " +
           range(DefaultSteps, 1, MostSteps) +
           "\n"
           "  --cycles N      load and unload rounds " +
           range(DefaultCycles, LeastCycles, MostCycles) +
           "\n"
           "  --check NAME    only this check: " +
           names +
           "\n"
           "  --help\n\n"
           "Numbers are decimal digits only. Exit status: 0 every check passed, 1 a check\n"
           "failed, 2 the command line is wrong, 3 the module is missing or no plugin module.\n";
}

}  // namespace validate
