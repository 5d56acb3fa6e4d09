/*
 * Turns the program's arguments into a CommandLine, throwing UsageError on bad input, and builds
 * the help text from the same option table. describeOptions binds each option to a field of a
 * CommandLine or of a GivenValues, so both objects must outlive the parse. Flags such as --json
 * land in the CommandLine directly, while the module, the check names and the numbers wait in
 * GivenValues as text. parseCommandLine then settles these in a fixed order: help, module, list,
 * checks, numbers, level. That order decides which error is told when a line has several.
 */
#include "command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <limits>

#include "report.h"

namespace validate {

namespace {

// A whole number in [least, most], written in decimal digits only: no sign, no white space.
std::uint64_t number(const std::string& option, const std::string& text, std::uint64_t least,
                     std::uint64_t most) {
    // Built before the tests because all three errors below end with it.
    const std::string range =
        "give a whole number from " + std::to_string(least) + " to " + std::to_string(most);
    // The empty text needs a test of its own, as all_of is true when there are no characters.
    // Leading zeros pass, so "007" is read as 7.
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        throw UsageError(option + " \"" + echoed(text) + "\" is not a number of decimal digits; " +
                         range);
    }
    std::uint64_t value = 0;
    for (char digit : text) {
        const auto next = static_cast<std::uint64_t>(digit - '0');
        // Tests before multiplying, so that value * 10 + next can neither exceed `most` nor wrap,
        // even when `most` is the largest 64-bit number. With most 1000000, "1000001" arrives at
        // its last digit with value 100000 and next 1; (1000000 - 1) / 10 is 99999, so it is
        // refused. For "1000000" the bound is 100000 and the digit is taken. `most` must be at
        // least 9, or most - next would wrap below zero.
        if (value > (most - next) / 10)
            throw UsageError(option + " " + echoed(text) + " is too large; " + range);
        value = value * 10 + next;
    }
    // Only the whole number can be too small, so this waits until every digit is read.
    if (value < least) throw UsageError(option + " " + echoed(text) + " is too small; " + range);
    return value;
}

// The names in `value`, split at commas, added to `checks` unless there already.
void addChecks(const std::string& value, const std::vector<std::string>& checkNames,
               std::vector<std::string>& checks) {
    for (std::size_t start = 0;;) {
        const std::size_t comma = value.find(',', start);
        // Without a further comma, npos - start is still a huge count, and substr cuts it to the
        // end of the text. A trailing comma leaves start at the text's size, which substr accepts
        // and answers with an empty name.
        const std::string name = value.substr(start, comma - start);
        // Empty names, as in "a,,b" or "a,", are looked up like others and refused unless
        // checkNames holds one.
        if (std::find(checkNames.begin(), checkNames.end(), name) == checkNames.end())
            throw UsageError("--check: no check is named \"" + echoed(name) + "\"");
        // A repeated name keeps its first place, also across several --check options, because
        // `checks` is carried from one call to the next.
        if (std::find(checks.begin(), checks.end(), name) == checks.end()) checks.push_back(name);
        if (comma == std::string::npos) return;
        start = comma + 1;
    }
}

// What the options were given, as text: the numbers are read once the whole line is parsed.
struct GivenValues {
    // Empty both when the option is absent and when it was given an empty text; parseCommandLine
    // asks app.count which of the two it was. The same holds for the other texts here.
    std::string module;
    std::string moduleArgument;
    std::string seed;
    std::string steps;
    std::string cycles;
    std::string timeLimit;
    std::string progressEvery;
    // One value may still hold several names with commas between them; addChecks splits them.
    std::vector<std::string> checks;
    bool quick = false;
    bool thorough = false;
};

// The bounds shown in the help are passed separately from those parseCommandLine gives to
// number(), so a changed range has to be changed in both places.
std::string rangeText(std::uint64_t fallback, std::uint64_t least, std::uint64_t most) {
    return "(default " + std::to_string(fallback) + ", from " + std::to_string(least) + " to " +
           std::to_string(most) + ")";
}

std::string levelText(const Level& named) {
    return std::to_string(named.steps) + " steps and " + std::to_string(named.cycles) + " cycles";
}

// Pairs names and limits by index and stops at the shorter list; with no limits, as in parsing,
// the table is simply empty.
std::string footerText(const std::vector<std::string>& checkNames,
                       const std::vector<std::string>& limits) {
    std::string limitLines;
    for (std::size_t i = 0; i < checkNames.size() && i < limits.size(); ++i) {
        // Pads so that the limits line up: a name of 5 characters gets 12 spaces, one of 16 gets
        // 1. The min keeps the unsigned subtraction from wrapping, and a longer name still gets
        // one space.
        limitLines += "  " + checkNames[i] +
                      std::string(17 - std::min<std::size_t>(16, checkNames[i].size()), ' ') +
                      limits[i] + "\n";
    }
    // Whole seconds only: the division drops any part of a second.
    const std::string pace = std::to_string(DefaultProgressMilliseconds / 1000);
    return "An option's value follows it or an \"=\" (--seed=7); after \"--\" every argument is "
           "the\n"
           "module, one whose name starts with \"-\" too.\n\n"
           "A check that runs longer than " +
           pace +
           " s (--progress-every) tells how far it has come:\n"
           "through a pipe a line every " +
           pace +
           " s, on a terminal its count and the time left in place.\n\n"
           "Time limits, from the start of a check's process to its verdict:\n" +
           limitLines +
           "\n"
           "Numbers are decimal digits only. Exit status: 0 every check passed, 1 a check\n"
           "failed (or the output could not be written), 2 the command line is wrong, 3 the\n"
           "module is missing or no plugin module.";
}

// Numbers are bound as strings, which leaves their syntax and range to number() and its messages.
// The check names serve only the help text here; addChecks is what refuses an unknown one.
void describeOptions(CLI::App& app, CommandLine& line, GivenValues& given,
                     const std::vector<std::string>& checkNames,
                     const std::vector<std::string>& limits) {
    followCommandLineRules(app,
                           "usage: halvane-validate [OPTIONS] [--] [MODULE]\n"
                           "       halvane-validate --list | --version | --help\n");
    app.description(
        "Loads a plugin module as the mod host does and runs named checks on it, printing\n"
        "one line per check, pass or fail, with the seed that replays a failure, and a last\n"
        "line \"N passed, N failed\". Each check runs in a child process of its own (this\n"
        "program with --in-process --check NAME --seed N), so that a check that crashes\n"
        "fails with its signal, and one that takes longer than its time limit is killed and\n"
        "fails.\n");
    std::string names;
    for (const std::string& name : checkNames) names += (names.empty() ? "" : ", ") + name;
    app.add_option("MODULE", given.moduleArgument,
                   "the module (default: the Halvane module beside this program)")
        ->type_name("");
    app.add_option("--module", given.module, "the module, as MODULE gives it")->type_name("PATH");
    listOption(app.add_option("--check", given.checks,
                              "only these checks, in this order; may be given again.\n"
                              "The checks: " +
                                  names))
        ->option_text("NAME[,NAME...]");
    app.add_flag("--list", line.list, "the checks' names, one a line, and nothing else");
    app.add_option("--seed", given.seed, "the seed of the random checks (default: a random one)")
        ->type_name("N");
    app.add_option(
           "--steps", given.steps,
           "random steps, and rounds of the thread check\n" + rangeText(DefaultSteps, 1, MostSteps))
        ->type_name("N");
    app.add_option("--cycles", given.cycles,
                   "load and unload rounds\n" + rangeText(DefaultCycles, LeastCycles, MostCycles))
        ->type_name("N");
    // The option's name comes from the Level itself, as does the name in the error about giving
    // both levels.
    app.add_flag(QuickLevel.option, given.quick, levelText(QuickLevel));
    app.add_flag(
        ThoroughLevel.option, given.thorough,
        levelText(ThoroughLevel) + "\n(--steps and --cycles take the place of a level's numbers)");
    app.add_flag("--json", line.json, "one JSON object a line: the run, each check, the summary");
    app.add_option("--time-limit", given.timeLimit,
                   "each check's time limit, in place of its own below\n(from 1 to " +
                       std::to_string(MostSeconds) + ")")
        ->type_name("SECONDS");
    app.add_option("--progress-every", given.progressEvery,
                   "the first progress line's delay, and the pace of the lines after it\n" +
                       rangeText(DefaultProgressMilliseconds, 1, MostProgressMilliseconds))
        ->type_name("MILLISECONDS");
    app.add_flag("--in-process", line.inProcess,
                 "every check in this process, one after the other, with no time\n"
                 "limit: for a debugger; a crash or a hang of the plugin is the run's");
    app.add_flag("--version", line.version, "the program's name and version");
    app.footer(footerText(checkNames, limits));
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments,
                             const std::vector<std::string>& checkNames) {
    CommandLine line;
    GivenValues given;
    CLI::App app;
    // No limits are needed, as this app only parses; usageText builds another one for the help.
    describeOptions(app, line, given, checkNames, {});
    const ParsedArguments parsed = parseArguments(app, arguments);
    line.help = parsed.help;
    // Help wins over all the tests below, so a number out of range beside it is not reported.
    // --version and --list have no such exit and still need a valid line.
    if (line.help) return line;
    if (!parsed.surplus.empty()) {
        throw UsageError("unexpected argument " + echoed(parsed.surplus.front()) +
                         ": the module is given already");
    }
    // The count, not the text, tells whether a module was given, so an explicit "" is an error and
    // not the default module.
    if (app.count("MODULE") > 0) {
        if (given.moduleArgument.empty())
            throw UsageError("the module needs a file's path, not an empty text");
        line.modulePath = given.moduleArgument;
    }
    if (app.count("--module") > 0) {
        if (given.module.empty())
            throw UsageError("--module needs a file's path, not an empty text");
        // The positional module is stored first, so giving both forms ends here whichever came
        // first on the line.
        if (line.modulePath) throw UsageError("--module: the module is given already");
        line.modulePath = given.module;
    }
    if (line.list && line.modulePath)
        throw UsageError("--list takes no module, not " + echoed(*line.modulePath));
    for (const std::string& value : given.checks) addChecks(value, checkNames, line.checks);
    // A number option's value, when it was given.
    const auto numberOf = [&](const char* option, const std::string& value, std::uint64_t least,
                              std::uint64_t most) -> std::optional<std::uint64_t> {
        // An absent option yields nullopt rather than 0, which keeps "--seed 0" apart from a seed
        // to be chosen at random. An option given an empty text goes on to number() and is
        // refused.
        if (app.count(option) == 0) return std::nullopt;
        return number(option, value, least, most);
    };
    line.seed = numberOf("--seed", given.seed, 0, std::numeric_limits<std::uint64_t>::max());
    const std::optional<std::uint64_t> steps = numberOf("--steps", given.steps, 1, MostSteps);
    const std::optional<std::uint64_t> cycles =
        numberOf("--cycles", given.cycles, LeastCycles, MostCycles);
    line.timeLimit = numberOf("--time-limit", given.timeLimit, 1, MostSeconds);
    line.progressMilliseconds =
        numberOf("--progress-every", given.progressEvery, 1, MostProgressMilliseconds)
            .value_or(DefaultProgressMilliseconds);
    if (given.quick && given.thorough) {
        throw UsageError(std::string(QuickLevel.option) + " and " + ThoroughLevel.option +
                         " cannot both be given");
    }
    // Null when neither level was given; the test above has ruled out both.
    const Level* level = given.quick ? &QuickLevel : given.thorough ? &ThoroughLevel : nullptr;
    // A number given by itself beats the level, and the level beats the default, each separately:
    // "--thorough --steps 500" gives 500 steps and 100000 cycles.
    line.steps = steps.value_or(level ? level->steps : DefaultSteps);
    line.cycles = cycles.value_or(level ? level->cycles : DefaultCycles);
    return line;
}

std::string usageText(const std::vector<std::string>& checkNames,
                      const std::vector<std::string>& limits) {
    // Nothing is parsed into these two; they exist because the options must be bound to something.
    CommandLine line;
    GivenValues given;
    CLI::App app;
    describeOptions(app, line, given, checkNames, limits);
    return app.help();
}

}  // namespace validate
