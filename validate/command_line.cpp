#include "command_line.h"

#include <algorithm>
#include <limits>

#include "printable_text.h"
#include "report.h"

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

// The names in `value`, split at commas, added to `checks` unless there already.
void addChecks(const std::string& value, const std::vector<std::string>& checkNames,
               std::vector<std::string>& checks) {
    for (std::size_t start = 0;;) {
        const std::size_t comma = value.find(',', start);
        const std::string name = value.substr(start, comma - start);
        if (std::find(checkNames.begin(), checkNames.end(), name) == checkNames.end())
            throw UsageError("--check: no check is named \"" + echoed(name) + "\"");
        if (std::find(checks.begin(), checks.end(), name) == checks.end()) checks.push_back(name);
        if (comma == std::string::npos) return;
        start = comma + 1;
    }
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments,
                             const std::vector<std::string>& checkNames) {
    CommandLine line;
    std::optional<std::uint64_t> steps;
    std::optional<std::uint64_t> cycles;
    const Level* level = nullptr;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        bool* flag = option == "--help" || option == "-h" ? &line.help
                     : option == "--version"              ? &line.version
                     : option == "--list"                 ? &line.list
                     : option == "--json"                 ? &line.json
                     : option == "--in-process"           ? &line.inProcess
                                                          : nullptr;
        if (flag) {
            *flag = true;
            continue;
        }
        if (option == QuickLevel.option || option == ThoroughLevel.option) {
            const Level* chosen = option == QuickLevel.option ? &QuickLevel : &ThoroughLevel;
            if (level && level != chosen)
                throw UsageError(std::string(level->option) + " and " + option +
                                 " cannot both be given");
            level = chosen;
            continue;
        }
        if (option.rfind('-', 0) != 0) {
            if (line.modulePath)
                throw UsageError("unexpected argument " + echoed(option) +
                                 ": the module is given already");
            if (option.empty())
                throw UsageError("the module needs a file's path, not an empty text");
            line.modulePath = option;
            continue;
        }
        if (option != "--module" && option != "--seed" && option != "--steps" &&
            option != "--cycles" && option != "--check" && option != "--time-limit") {
            throw UsageError("unknown option " + echoed(option));
        }
        if (i + 1 == arguments.size()) throw UsageError(option + " needs a value");
        const std::string& value = arguments[++i];
        if (option == "--module") {
            if (value.empty()) throw UsageError("--module needs a file's path, not an empty text");
            if (line.modulePath) throw UsageError("--module: the module is given already");
            line.modulePath = value;
        } else if (option == "--seed") {
            line.seed = number(option, value, 0, std::numeric_limits<std::uint64_t>::max());
        } else if (option == "--steps") {
            steps = number(option, value, 1, MostSteps);
        } else if (option == "--cycles") {
            cycles = number(option, value, LeastCycles, MostCycles);
        } else if (option == "--time-limit") {
            line.timeLimit = number(option, value, 1, MostSeconds);
        } else {
            addChecks(value, checkNames, line.checks);
        }
    }
    line.steps = steps.value_or(level ? level->steps : DefaultSteps);
    line.cycles = cycles.value_or(level ? level->cycles : DefaultCycles);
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
    const auto seconds = [](double value) { return std::to_string(static_cast<int>(value)); };
    const auto level = [](const Level& named) {
        return std::to_string(named.steps) + " steps and " + std::to_string(named.cycles) +
               " cycles";
    };
    return "usage: halvane-validate [OPTIONS] [MODULE]\n"
           "       halvane-validate --list | --version | --help\n\n"
           "Loads a plugin module as the mod host does and runs named checks on it, printing\n"
           "one line per check, pass or fail, with the seed that replays a failure, and a last\n"
           "line \"N passed, N failed\". Each check runs in a child process of its own (this\n"
           "program with --in-process --check NAME --seed N), so that a check that crashes\n"
           "fails with its signal, and one that takes longer than its time limit is killed and\n"
           "fails.\n\n"
           "  MODULE, --module PATH\n"
           "                  the module (default: the Halvane module beside this program)\n"
           "  --check NAME[,NAME...]\n"
           "                  only these checks, in this order; may be given again. The checks:\n"
           "                  " +
           names +
           "\n"
           "  --list          the checks' names, one a line, and nothing else\n"
           "  --seed N        the seed of the random checks (default: a random one)\n"
           "  --steps N       random steps, and rounds of the thread check\n"
           "                  " +
           range(DefaultSteps, 1, MostSteps) +
           "\n"
           "  --cycles N      load and unload rounds " +
           range(DefaultCycles, LeastCycles, MostCycles) +
           "\n"
           "  --quick         " +
           level(QuickLevel) +
           "\n"
           "  --thorough      " +
           level(ThoroughLevel) +
           "\n"
           "                  (--steps and --cycles take the place of a level's numbers)\n"
           "  --json          one JSON object a line: the run, each check, the summary\n"
           "  --time-limit SECONDS\n"
           "                  each check's time limit, in place of its own below (from 1 to " +
           std::to_string(MostSeconds) +
           ")\n"
           "  --in-process    every check in this process, one after the other, with no time\n"
           "                  limit: for a debugger; a crash or a hang of the plugin is the run's\n"
           "  --version, --help\n\n"
           "A check that runs longer than " +
           seconds(ProgressAfterSeconds) +
           " s tells how far it has come: through a pipe\n"
           "a line every " +
           seconds(ProgressLineSeconds) +
           " s, on a terminal its count and the time left in place.\n\n"
           "Time limits, from the start of a check's process to its verdict:\n" +
           limitLines +
           "\n"
           "Numbers are decimal digits only. Exit status: 0 every check passed, 1 a check\n"
           "failed (or the output could not be written), 2 the command line is wrong, 3 the\n"
           "module is missing or no plugin module.\n";
}

}  // namespace validate
