#include "command_line.h"

#include <algorithm>
#include <limits>

#include "printable_text.h"

namespace validate {

namespace {

// A value from the command line as a message echoes it: cut short, control bytes escaped.
std::string echoed(const std::string& text) {
    return terminalText(excerpt(text));
}

// A whole number in [least, most], written in decimal digits only: no sign, no white space.
std::uint64_t number(const std::string& option, const std::string& text, std::uint64_t least,
                     std::uint64_t most) {
    const std::string range =
        "give a whole number from " + std::to_string(least) + " to " + std::to_string(most);
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        throw UsageError(option + " \"" + echoed(text) + "\" is not a number of decimal digits; " +
                         range);
    }
    std::uint64_t value = 0;
    for (char digit : text) {
        const auto next = static_cast<std::uint64_t>(digit - '0');
        if (value > (most - next) / 10)
            throw UsageError(option + " " + echoed(text) + " is too large; " + range);
        value = value * 10 + next;
    }
    if (value < least) throw UsageError(option + " " + echoed(text) + " is too small; " + range);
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
        if (option == "--in-process") {
            line.inProcess = true;
            continue;
        }
        if (option != "--module" && option != "--seed" && option != "--steps" &&
            option != "--cycles" && option != "--check" && option != "--time-limit") {
            throw UsageError(option.rfind('-', 0) == 0 ? "unknown option " + echoed(option)
                                                       : "unexpected argument " + echoed(option));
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
        } else if (option == "--time-limit") {
            line.timeLimit = number(option, value, 1, MostSeconds);
        } else {
            if (std::find(checkNames.begin(), checkNames.end(), value) == checkNames.end())
                throw UsageError("--check: no check is named \"" + echoed(value) + "\"");
            line.check = value;
        }
    }
    return line;
}

std::string usageText(const std::vector<std::string>& checkNames,
                      const std::vector<std::string>& limits) {
    std::string names;
    for (const std::string& name : checkNames) names += (names.empty() ? "" : ", ") + name;
    std::string limitLines;
    for (std::size_t i = 0; i < checkNames.size() && i < limits.size(); ++i) {
        limitLines += "  " + checkNames[i] +
                      std::string(17 - std::min<std::size_t>(16, checkNames[i].size()), ' ') +
                      limits[i] + "\n";
    }
    const auto range = [](std::uint64_t fallback, std::uint64_t least, std::uint64_t most) {
        return "(default " + std::to_string(fallback) + ", from " + std::to_string(least) + " to " +
               std::to_string(most) + ")";
    };
    return "usage: halvane-validate [--module PATH] [--seed N] [--steps N] [--cycles N] "
           "[--check NAME]\n"
           "                        [--time-limit SECONDS] [--in-process]\n\n"
           "Loads a plugin module as the mod host does and runs named checks on it, printing\n"
           "one line per check, pass or fail, with the seed that replays a failure. Each check\n"
           "runs in a child process of its own (this program with --in-process --check NAME\n"
           "--seed N), so that a check that crashes fails with its signal, and one that takes\n"
           "longer than its time limit is killed and fails.\n\n"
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
           "  --time-limit SECONDS\n"
           "                  each check's time limit, in place of its own below (from 1 to " +
           std::to_string(MostSeconds) +
           ")\n"
           "  --in-process    every check in this process, one after the other, with no time\n"
           "                  limit: for a debugger; a crash or a hang of the plugin is the run's\n"
           "  --help\n\n"
           "Time limits, from the start of a check's process to its verdict:\n" +
           limitLines +
           "\n"
           "Numbers are decimal digits only. Exit status: 0 every check passed, 1 a check\n"
           "failed (or the output could not be written), 2 the command line is wrong, 3 the\n"
           "module is missing or no plugin module.\n";
}

}  // namespace validate
