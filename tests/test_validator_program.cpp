// halvane-validate as its users run it: its command line, its exit status and where it speaks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host_version.h"
#include "support/json_output.h"
#include "support/module_files.h"
#include "support/test_folder.h"
#include "support/named_case.h"
#include "support/validator_program.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int AllPassed = 0;
constexpr int ACheckFailed = 1;
constexpr int BadUsage = 2;
constexpr int NoPluginModule = 3;

// In arguments, {cut} stands for the Halvane module cut at 60,000 bytes, {build} for the folder of
// the build and {halvane} for the Halvane module.
struct ValidatorRow {
    std::vector<std::string> arguments;
    int exitStatus;
    std::vector<std::string> output = {};  // texts standard output holds; none: it is empty
    std::vector<std::string> errors = {};  // texts standard error holds; none: it is empty
};

const NamedCase<ValidatorRow> validatorCases[] = {
    {"HelpGoesToStandardOutput",
     {.arguments = {"--help"},
      .exitStatus = AllPassed,
      .output = {"usage: halvane-validate", "--cycles"}}},
    {"ShortHelp",
     {.arguments = {"-h"}, .exitStatus = AllPassed, .output = {"usage: halvane-validate"}}},
    // Every number is decimal digits within its range; a bad one names its option and why.
    {"NegativeSteps",
     {.arguments = {"--steps", "-1"},
      .exitStatus = BadUsage,
      .errors = {"--steps \"-1\" is not a number"}}},
    {"ZeroStepsTestNothing",
     {.arguments = {"--steps", "0"}, .exitStatus = BadUsage, .errors = {"--steps 0 is too small"}}},
    {"StepsPastTheRange",
     {.arguments = {"--steps", "1000000001"},
      .exitStatus = BadUsage,
      .errors = {"--steps 1000000001 is too large"}}},
    {"StepsWithSpace",
     {.arguments = {"--steps", " 5"},
      .exitStatus = BadUsage,
      .errors = {"--steps \" 5\" is not a number"}}},
    {"StepsWithSign",
     {.arguments = {"--steps", "+5"},
      .exitStatus = BadUsage,
      .errors = {"--steps \"+5\" is not a number"}}},
    {"EmptySteps",
     {.arguments = {"--steps", ""},
      .exitStatus = BadUsage,
      .errors = {"--steps \"\" is not a number"}}},
    {"NegativeCycles",
     {.arguments = {"--cycles", "-5"},
      .exitStatus = BadUsage,
      .errors = {"--cycles \"-5\" is not a number"}}},
    {"TooFewCyclesToCompare",
     {.arguments = {"--cycles", "5"},
      .exitStatus = BadUsage,
      .errors = {"--cycles 5 is too small"}}},
    {"CyclesPastTheRange",
     {.arguments = {"--cycles", "999999999999999"},
      .exitStatus = BadUsage,
      .errors = {"--cycles 999999999999999 is too large"}}},
    {"ZeroProgressPace",
     {.arguments = {"--progress-every", "0"},
      .exitStatus = BadUsage,
      .errors = {"--progress-every 0 is too small"}}},
    {"ProgressPaceInSeconds",
     {.arguments = {"--progress-every", "1.5"},
      .exitStatus = BadUsage,
      .errors = {"--progress-every \"1.5\" is not a number"}}},
    {"NegativeSeed",
     {.arguments = {"--seed", "-1"},
      .exitStatus = BadUsage,
      .errors = {"--seed \"-1\" is not a number"}}},
    {"SeedPast64Bits",
     {.arguments = {"--seed", "99999999999999999999"},
      .exitStatus = BadUsage,
      .errors = {"--seed 99999999999999999999 is too large"}}},
    {"HexadecimalSeed",
     {.arguments = {"--seed", "0x10"},
      .exitStatus = BadUsage,
      .errors = {"--seed \"0x10\" is not a number"}}},
    {"ValueMissing",
     {.arguments = {"--seed"}, .exitStatus = BadUsage, .errors = {"--seed needs a value"}}},
    {"UnknownOption",
     {.arguments = {"--frobnicate"},
      .exitStatus = BadUsage,
      .errors = {"halvane-validate: unknown option --frobnicate\nTry halvane-validate --help.\n"}}},
    {"UnknownOptionWithAValue",
     {.arguments = {"--frobnicate=1"},
      .exitStatus = BadUsage,
      .errors = {"unknown option --frobnicate=1"}}},
    {"UnknownCheck",
     {.arguments = {"--check", "speed"},
      .exitStatus = BadUsage,
      .errors = {"no check is named \"speed\""}}},
    // What the command line gave is echoed with its control bytes escaped, as the host does.
    {"StepsWithAnEscape",
     {.arguments = {"--steps", "\x1b[31m"},
      .exitStatus = BadUsage,
      .errors = {"--steps \"\\u001b[31m\" is not a number"}}},
    {"UnknownOptionWithAnEscape",
     {.arguments = {"--\x1b[31m"},
      .exitStatus = BadUsage,
      .errors = {"unknown option --\\u001b[31m"}}},
    {"UnknownCheckWithAnEscape",
     {.arguments = {"--check", "\x1b]0;x\x07"},
      .exitStatus = BadUsage,
      .errors = {"no check is named \"\\u001b]0;x\\u0007\""}}},
    {"EmptyModulePath",
     {.arguments = {"--module", ""},
      .exitStatus = BadUsage,
      .errors = {"--module needs a file's path"}}},
    // A file that is no plugin module is one error with its own exit status, no check run.
    {"MissingModule",
     {.arguments = {"--module", "{build}/no_such_module.so"},
      .exitStatus = NoPluginModule,
      .errors = {"cannot open module {build}/no_such_module.so"}}},
    {"TruncatedModule",
     {.arguments = {"--module", "{cut}"},
      .exitStatus = NoPluginModule,
      .errors = {"cannot open module {cut}: it ends at byte 60000"}}},
    {"ModuleWithoutARecord",
     {.arguments = {"--module", "{build}/" FIXTURE_NO_RECORD_FILE},
      .exitStatus = NoPluginModule,
      .errors = {"exports no registration record"}}},
    // The module as a plain argument, as other plugin validators take it.
    {"ModuleAsAnArgument",
     {.arguments = {"{build}/" FIXTURE_NO_RECORD_FILE},
      .exitStatus = NoPluginModule,
      .errors = {"exports no registration record"}}},
    {"ModuleAsAnArgumentRuns",
     {.arguments = {"--check", "faults", "{halvane}"},
      .exitStatus = AllPassed,
      .output = {"module {halvane}, seed", "pass faults", "1 passed, 0 failed"}}},
    {"TwoModules",
     {.arguments = {"{halvane}", "{build}/other.so"},
      .exitStatus = BadUsage,
      .errors = {"unexpected argument {build}/other.so: the module is given already"}}},
    {"ModuleAsAnArgumentAndAnOption",
     {.arguments = {"{halvane}", "--module", "{halvane}"},
      .exitStatus = BadUsage,
      .errors = {"--module: the module is given already"}}},
    {"UnknownCheckInAList",
     {.arguments = {"--check", "faults,speed"},
      .exitStatus = BadUsage,
      .errors = {"no check is named \"speed\""}}},
    {"EmptyNameInAList",
     {.arguments = {"--check", "faults,"},
      .exitStatus = BadUsage,
      .errors = {"no check is named \"\""}}},
    {"List",
     {.arguments = {"--list"},
      .exitStatus = AllPassed,
      .output = {"cycles\nrandom-sequence\nfaults\nthreads\nbad-input\n"}}},
    {"Version",
     {.arguments = {"--version"},
      .exitStatus = AllPassed,
      .output = {"halvane-validate " + std::string(HostVersion) + "\n"}}},
    // A named level sets both numbers; --steps or --cycles beside it take the place of its own.
    {"QuickLevel",
     {.arguments = {"--quick", "--check", "faults"},
      .exitStatus = AllPassed,
      .output = {"10000 steps, 2000 cycles", "1 passed, 0 failed"}}},
    {"ThoroughLevel",
     {.arguments = {"--thorough", "--check", "faults"},
      .exitStatus = AllPassed,
      .output = {"1000000 steps, 100000 cycles", "1 passed, 0 failed"}}},
    {"QuickLevelWithSteps",
     {.arguments = {"--steps", "50", "--quick", "--check", "faults"},
      .exitStatus = AllPassed,
      .output = {"50 steps, 2000 cycles"}}},
    {"BothLevels",
     {.arguments = {"--quick", "--thorough"},
      .exitStatus = BadUsage,
      .errors = {"--quick and --thorough cannot both be given"}}},
    {"HelpStatesTheLevels",
     {.arguments = {"--help"},
      .exitStatus = AllPassed,
      .output = {"--quick               10000 steps and 2000 cycles",
                 "--thorough            1000000 steps and 100000 cycles"}}},
    // The rules both programs follow: a value after "=", "--" before a module whose name starts
    // with a dash, an option of one value given once, a flag without a value.
    {"ValuesAfterAnEqualsSign",
     {.arguments = {"--check=faults", "--seed=7", "--steps=50", "--module={halvane}"},
      .exitStatus = AllPassed,
      .output = {"module {halvane}, seed 7, 50 steps", "pass faults"}}},
    // An empty value after "=" is that value, never the argument after it.
    {"EmptyValueAfterAnEqualsSign",
     {.arguments = {"--seed=", "7"},
      .exitStatus = BadUsage,
      .errors = {"--seed \"\" is not a number"}}},
    {"ModuleNamedWithADashAfterTwoDashes",
     {.arguments = {"--check", "faults", "--", "-no_such_module.so"},
      .exitStatus = NoPluginModule,
      .errors = {"cannot open module -no_such_module.so"}}},
    {"ModuleNamedWithADashBeforeTwoDashes",
     {.arguments = {"--check", "faults", "-no_such_module.so"},
      .exitStatus = BadUsage,
      .errors = {"unknown option -no_such_module.so"}}},
    {"RepeatedSeed",
     {.arguments = {"--seed", "1", "--seed=2", "--check", "faults"},
      .exitStatus = BadUsage,
      .errors = {"--seed may be given only once"}}},
    {"RepeatedModuleOption",
     {.arguments = {"--module", "{halvane}", "--module", "{halvane}"},
      .exitStatus = BadUsage,
      .errors = {"--module may be given only once"}}},
    {"RepeatedFlag",
     {.arguments = {"--quick", "--quick", "--check", "faults", "{halvane}"},
      .exitStatus = BadUsage,
      .errors = {"--quick may be given only once"}}},
    // A module's path is echoed as other texts are, cut at 80 bytes.
    {"ALongModulePathIsCutShort",
     {.arguments = {"--module", "/no/such/folder/" + std::string(200, 'm') + ".so"},
      .exitStatus = NoPluginModule,
      .errors = {"cannot open module /no/such/folder/" + std::string(64, 'm') + "...: "}}},
    {"ListWithAModule",
     {.arguments = {"--list", "extra"},
      .exitStatus = BadUsage,
      .errors = {"--list takes no module, not extra"}}},
    {"FlagGivenAValue",
     {.arguments = {"--json=1"}, .exitStatus = BadUsage, .errors = {"--json takes no value"}}},
    {"HelpNamesEveryOption",
     {.arguments = {"--help"},
      .exitStatus = AllPassed,
      .output = {"usage: halvane-validate ", "\n  MODULE ", "\n  -h,--help ", "\n  --module PATH ",
                 "\n  --check NAME[,NAME...]\n", "\n  --list ", "\n  --seed N ", "\n  --steps N ",
                 "\n  --cycles N ", "\n  --quick ", "\n  --thorough ", "\n  --json ",
                 "\n  --time-limit SECONDS ", "\n  --progress-every MILLISECONDS\n",
                 "(default 3000, ", "\n  --in-process ", "\n  --version ",
                 "after \"--\" every argument is the\nmodule"}}},
    {"OneCheckWithItsSeed",
     {.arguments = {"--check", "random-sequence", "--steps", "200", "--seed", "7"},
      .exitStatus = AllPassed,
      .output = {"seed 7, 200 steps", "pass random-sequence", "200 steps agree"}}},
};

class ValidatorProgram : public ::testing::TestWithParam<NamedCase<ValidatorRow>> {
protected:
    void SetUp() override {
        cut = testFolder("halvane-validate-cut-" + std::string(GetParam().name));
        std::ifstream good(halvaneModulePath(), std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(good), {});
        bytes.resize(60000);
        std::ofstream(cut, std::ios::binary) << bytes;
    }
    void TearDown() override { fs::remove(cut); }

    std::string expand(std::string text) const {
        for (const auto& [from, to] :
             {std::pair<std::string, std::string>{"{cut}", cut.string()},
              {"{build}", fs::path(besideTests("")).parent_path().string()},
              {"{halvane}", halvaneModulePath()}}) {
            for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from))
                text.replace(at, from.size(), to);
        }
        return text;
    }

    fs::path cut;
};

}  // namespace

TEST_P(ValidatorProgram, AnswersAsItsUsersExpect) {
    const ValidatorRow& c = GetParam().row;
    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments) arguments.push_back(expand(argument));
    const ValidatorRun run = runValidator(arguments);
    EXPECT_EQ(run.exitStatus, c.exitStatus) << run.output << run.errors;
    if (c.output.empty()) {
        EXPECT_EQ(run.output, "");
    }
    for (const std::string& text : c.output)
        EXPECT_NE(run.output.find(expand(text)), std::string::npos) << run.output;
    if (c.errors.empty()) {
        EXPECT_EQ(run.errors, "");
    }
    for (const std::string& text : c.errors)
        EXPECT_NE(run.errors.find(expand(text)), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find('\x1b'), std::string::npos) << run.errors;
    // A refusal is one line (and a pointer to the help), never a failing check with its replay.
    EXPECT_EQ(("\n" + run.output).find("\nfail "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[replay"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(CommandLines, ValidatorProgram, ::testing::ValuesIn(validatorCases),
                         CaseName{});

// A faulty plugin (tests/fixtures/faulty_plugin.cpp) gives one failed check with its reason, or a
// module that is none is refused; the validator itself never crashes, and a run that checks
// anything first writes its header with the seed.
struct FaultyPluginRow {
    const char* fixture;
    std::vector<std::string> arguments;  // besides --module and --seed
    const char* check;                   // the check that fails; null: the module is refused
    const char* reason;  // in the failed check's line, or in the refusal; {module} is the module
};

constexpr const char* FaultySeed = "5";

const NamedCase<FaultyPluginRow> faultyPluginCases[] = {
    {"ThrowsInOnLoad",
     {.fixture = "throws_in_onload",
      .arguments = {"--check", "cycles"},
      .check = "cycles",
      .reason = "the plugin's onLoad in {module} failed: the faulty plugin refuses to load"}},
    {"ThrowsNoStdException",
     {.fixture = "throws_no_std_exception",
      .arguments = {"--check", "random-sequence"},
      .check = "random-sequence",
      .reason = "the plugin's onLoad in {module} failed: the plugin raised an exception that is no "
                "std::exception"}},
    {"ThrowsNoStdExceptionInAnEvent",
     {.fixture = "throws_no_std_exception_in_event",
      .arguments = {"--check", "cycles"},
      .check = "cycles",
      .reason = "unexpected error: the plugin's hook for Function TAGame.Team_TA.PostBeginPlay in "
                "{module} failed: the plugin raised an exception that is no std::exception"}},
    {"ThrowsNoStdExceptionInAnEventInProcess",
     {.fixture = "throws_no_std_exception_in_event",
      .arguments = {"--check", "cycles", "--in-process"},
      .check = "cycles",
      .reason = "unexpected error: the plugin's hook for Function TAGame.Team_TA.PostBeginPlay in "
                "{module} failed: the plugin raised an exception that is no std::exception"}},
    {"ThrowsInAnEvent",
     {.fixture = "throws_in_event",
      .arguments = {"--check", "cycles"},
      .check = "cycles",
      .reason = "unexpected error: the plugin's hook for Function TAGame.Team_TA.PostBeginPlay in "
                "{module} failed: the faulty plugin refuses the event"}},
    {"ThrowsInCreateFn",
     {.fixture = "throws_in_create",
      .arguments = {"--check", "cycles"},
      .check = "cycles",
      .reason = "the plugin's createFn in {module} failed: the faulty plugin refuses to be made"}},
    {"ThrowsInDestroyFn",
     {.fixture = "throws_in_destroy",
      .arguments = {"--check", "faults", "--in-process"},
      .check = "faults",
      .reason = "the plugin's destroyFn in {module} failed: the faulty plugin refuses to be "
                "destroyed"}},
    {"ThrowsInSetGuiContext",
     {.fixture = "throws_in_gui_context",
      .arguments = {"--check", "cycles"},
      .check = "cycles",
      .reason = "unexpected error: the plugin's setGuiContext in {module} failed: the faulty "
                "plugin refuses the context"}},
    {"ThrowsInOnUnload",
     {.fixture = "throws_in_onunload",
      .arguments = {"--check", "faults"},
      .check = "faults",
      .reason = "the plugin's onUnload in {module} failed: the faulty plugin refuses to unload"}},
    {"ThrowsInOnUnloadInProcess",
     {.fixture = "throws_in_onunload",
      .arguments = {"--check", "faults", "--in-process"},
      .check = "faults",
      .reason = "the plugin's onUnload in {module} failed: the faulty plugin refuses to unload"}},
    // The check fails on what it saw; the unload as its rig goes, which throws, ends nothing.
    {"ThrowsInOnUnloadAsTheCheckEnds",
     {.fixture = "throws_in_onunload",
      .arguments = {"--check", "cycles", "--in-process"},
      .check = "cycles",
      .reason = " events gave online asked 0, lookups 0,"}},
    {"LoopsInOnLoad",
     {.fixture = "loops_in_onload",
      .arguments = {"--check", "bad-input", "--time-limit", "2"},
      .check = "bad-input",
      .reason = "no verdict within its time limit of 2 s; the check's process was killed"}},
    // Its output closed, the check's process runs on: it still has only its time limit.
    {"ClosesItsOutputAndLoops",
     {.fixture = "closes_output_in_onload",
      .arguments = {"--check", "bad-input", "--time-limit", "2"},
      .check = "bad-input",
      .reason = "no verdict within its time limit of 2 s; the check's process was killed"}},
    // A verdict is the process's only when the process ends as that verdict says.
    {"EndsWithAnotherExitStatusAfterItsVerdict",
     {.fixture = "exits_after_verdict",
      .arguments = {"--check", "faults"},
      .check = "faults",
      .reason = "exit status 7 after its verdict"}},
    // The plugin's output takes its time limit and no more, and is shown cut.
    {"FloodsItsOutput",
     {.fixture = "floods_in_onload",
      .arguments = {"--check", "faults", "--quick", "--time-limit", "1"},
      .check = "faults",
      .reason = "no verdict within its time limit of 1 s; the check's process was killed"}},
    // A process the plugin started that lives on, holding the plugin's output, holds up nothing.
    {"StartsAHelperThatOutlivesIt",
     {.fixture = "starts_a_helper",
      .arguments = {"--check", "faults", "--quick", "--time-limit", "3"},
      .check = "faults",
      .reason = "unexpected error: the faulty plugin refuses to load"}},
    {"CrashesInDrawSettingsPage",
     {.fixture = "crashes_in_page",
      .arguments = {"--check", "threads", "--steps", "1000"},
      .check = "threads",
      .reason = "the check's process was killed by signal 6"}},
    {"ExportsTooSmall",
     {.fixture = "small_exports",
      .arguments = {"--check", "cycles"},
      .check = nullptr,
      .reason = "{module} exports \"exports\" that is no registration record of 64 bytes"}},
    {"ExportsTooLarge",
     {.fixture = "large_exports",
      .arguments = {"--check", "cycles"},
      .check = nullptr,
      .reason = "{module} exports \"exports\" that is no registration record of 64 bytes"}},
};

class FaultyPlugins : public ::testing::TestWithParam<NamedCase<FaultyPluginRow>> {};

TEST_P(FaultyPlugins, GiveOneClearFailedCheckOrOneRefusal) {
    const FaultyPluginRow& c = GetParam().row;
    const std::string module = fixtureModulePath(c.fixture);
    std::vector<std::string> arguments{"--module", module, "--seed", FaultySeed};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ValidatorRun run = runValidator(arguments);
    // A helper process a plugin started says who it is; it is ended here.
    if (const std::size_t at = run.errors.find("helper process "); at != std::string::npos)
        kill(std::stoi(run.errors.substr(at + std::string("helper process ").size())), SIGKILL);
    // Whatever the plugin prints, what is shown of it is bounded.
    EXPECT_LT(run.output.size(), 64u * 1024u);
    std::string reason = c.reason;
    if (const std::size_t at = reason.find("{module}"); at != std::string::npos)
        reason.replace(at, std::string("{module}").size(), module);

    if (!c.check) {
        EXPECT_EQ(run.exitStatus, NoPluginModule) << run.output << run.errors;
        EXPECT_EQ(run.output, "");
        EXPECT_NE(run.errors.find(reason), std::string::npos) << run.errors;
        return;
    }
    EXPECT_EQ(run.exitStatus, ACheckFailed) << run.output << run.errors;
    const std::string header = "module " + module + ", seed " + FaultySeed + ",";
    ASSERT_EQ(run.output.rfind(header, 0), 0u) << run.output;
    std::vector<std::string> verdicts;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("pass ", 0) == 0 || line.rfind("fail ", 0) == 0) verdicts.push_back(line);
    }
    ASSERT_EQ(verdicts.size(), 1u) << run.output;
    const std::string& verdict = verdicts.front();
    EXPECT_EQ(verdict.rfind("fail " + std::string(c.check) + " (", 0), 0u) << verdict;
    // The reason is the verdict's own, not what a killed check's process had printed.
    EXPECT_LT(verdict.find(reason), verdict.find(" (it had printed: ")) << verdict;
    EXPECT_NE(verdict.find("[replay: halvane-validate --seed " + std::string(FaultySeed) + " "),
              std::string::npos)
        << verdict;
    EXPECT_NE(verdict.find(" --check " + std::string(c.check) + " -- " + module + "]"),
              std::string::npos)
        << verdict;
}

INSTANTIATE_TEST_SUITE_P(Modules, FaultyPlugins, ::testing::ValuesIn(faultyPluginCases),
                         CaseName{});

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// The checks a run took, in the order it took them, as its verdict lines name them.
std::vector<std::string> checksRun(const std::string& output) {
    std::vector<std::string> names;
    for (const std::string& line : linesOf(output)) {
        if (line.rfind("pass ", 0) == 0 || line.rfind("fail ", 0) == 0)
            names.push_back(line.substr(5, line.find(" (") - 5));
    }
    return names;
}

// --check given once or more, with names apart or joined by commas: each named check runs once,
// in the order first named; the last line sums the run up.
struct CheckChoiceRow {
    std::vector<std::string> arguments;
    std::vector<std::string> checks;
    std::string summary;
};

const NamedCase<CheckChoiceRow> checkChoiceCases[] = {
    {"TwoFlags",
     {.arguments = {"--check", "bad-input", "--check", "faults"},
      .checks = {"bad-input", "faults"},
      .summary = "2 passed, 0 failed"}},
    {"CommaSeparated",
     {.arguments = {"--check", "faults,bad-input"},
      .checks = {"faults", "bad-input"},
      .summary = "2 passed, 0 failed"}},
    {"RepeatedNamesRunOnce",
     {.arguments = {"--check", "faults,bad-input", "--check", "faults"},
      .checks = {"faults", "bad-input"},
      .summary = "2 passed, 0 failed"}},
    {"InProcess",
     {.arguments = {"--in-process", "--check", "bad-input", "--check", "faults"},
      .checks = {"bad-input", "faults"},
      .summary = "2 passed, 0 failed"}},
    {"AllByDefault",
     {.arguments = {"--quick", "--steps", "200"},
      .checks = {"cycles", "random-sequence", "faults", "threads", "bad-input"},
      .summary = "5 passed, 0 failed"}},
};

class CheckChoice : public ::testing::TestWithParam<NamedCase<CheckChoiceRow>> {};

}  // namespace

TEST_P(CheckChoice, RunsEachNamedCheckOnceInTheGivenOrder) {
    const CheckChoiceRow& row = GetParam().row;
    const ValidatorRun run = runValidator(row.arguments);
    EXPECT_EQ(run.exitStatus, AllPassed) << run.output << run.errors;
    EXPECT_EQ(checksRun(run.output), row.checks) << run.output;
    const std::vector<std::string> lines = linesOf(run.output);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), row.summary) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Runs, CheckChoice, ::testing::ValuesIn(checkChoiceCases), CaseName{});

// With --json every line is one JSON object, as an independent parser reads it: the run, each
// check with its verdict, seed, replay command and message, then the summary.
struct JsonRunRow {
    std::string fixture;  // empty: the Halvane module
    std::vector<std::string> arguments;
    int exitStatus;
    std::vector<std::pair<std::string, std::string>> verdicts;  // check, verdict
    std::string message;                                        // in the first check's message
    int passed;
    int failed;
};

const NamedCase<JsonRunRow> jsonRunCases[] = {
    {"Passes",
     {.fixture = "",
      .arguments = {"--check", "bad-input,faults"},
      .exitStatus = AllPassed,
      .verdicts = {{"bad-input", "pass"}, {"faults", "pass"}},
      .message = "modes",
      .passed = 2,
      .failed = 0}},
    {"CrashedCheck",
     {.fixture = "crashes_in_page",
      .arguments = {"--check", "threads", "--steps", "1000"},
      .exitStatus = ACheckFailed,
      .verdicts = {{"threads", "fail"}},
      .message = "the check's process was killed by signal 6",
      .passed = 0,
      .failed = 1}},
    {"FailedInProcess",
     {.fixture = "throws_in_onunload",
      .arguments = {"--check", "faults", "--in-process"},
      .exitStatus = ACheckFailed,
      .verdicts = {{"faults", "fail"}},
      .message = "the faulty plugin refuses to unload",
      .passed = 0,
      .failed = 1}},
};

class JsonRun : public ::testing::TestWithParam<NamedCase<JsonRunRow>> {};

TEST_P(JsonRun, IsOneObjectALine) {
    const JsonRunRow& row = GetParam().row;
    const std::string module =
        row.fixture.empty() ? halvaneModulePath() : fixtureModulePath(row.fixture);
    std::vector<std::string> arguments{"--json", "--seed", FaultySeed, module};
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    const ValidatorRun run = runValidator(arguments);
    EXPECT_EQ(run.exitStatus, row.exitStatus) << run.output << run.errors;

    std::vector<JsonObject> objects;
    for (const std::string& line : linesOf(run.output)) {
        const std::optional<JsonObject> object = parseJsonObject(line);
        ASSERT_TRUE(object) << line;
        objects.push_back(*object);
    }
    ASSERT_EQ(objects.size(), row.verdicts.size() + 2) << run.output;
    EXPECT_EQ(objects.front().value("module", ""), module);
    EXPECT_EQ(objects.front().value("seed", 0ull), 5ull);
    for (std::size_t i = 0; i < row.verdicts.size(); ++i) {
        const JsonObject& check = objects[i + 1];
        const auto& [name, verdict] = row.verdicts[i];
        EXPECT_EQ(check.value("check", ""), name) << check;
        EXPECT_EQ(check.value("verdict", ""), verdict) << check;
        EXPECT_EQ(check.value("seed", 0ull), 5ull) << check;
        EXPECT_TRUE(check.contains("seconds") && check["seconds"].is_number()) << check;
        // The replay is the whole command, so that it reruns this check on this module alone.
        EXPECT_EQ(check.value("replay", "").rfind("halvane-validate --seed 5 ", 0), 0u) << check;
        EXPECT_NE(check.value("replay", "").find(" --check " + name + " -- "), std::string::npos)
            << check;
        EXPECT_NE(check.value("replay", "").find(module), std::string::npos) << check;
        if (i == 0) {
            EXPECT_NE(check.value("message", "").find(row.message), std::string::npos) << check;
        }
    }
    const JsonObject& summary = objects.back();
    EXPECT_EQ(summary.value("passed", -1), row.passed) << summary;
    EXPECT_EQ(summary.value("failed", -1), row.failed) << summary;
}

INSTANTIATE_TEST_SUITE_P(Runs, JsonRun, ::testing::ValuesIn(jsonRunCases), CaseName{});

// What a check's process writes last, without a line feed, still reaches the run's output.
TEST(ValidatorOutput, AProcesssLastLineWithoutALineFeedIsKept) {
    const ValidatorRun run =
        runValidator({"--check", "faults", "--", fixtureModulePath("speaks_after_verdict")});
    EXPECT_EQ(run.exitStatus, ACheckFailed) << run.output << run.errors;
    const std::vector<std::string> lines = linesOf(run.output);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "the faulty plugin's last words"), lines.end())
        << run.output;
}

// A check's time limit grows by whole seconds for each thousand of its work begun, as its replay
// shows: the thread check has 60 s and 3 s a thousand steps, so 1001 steps have 66 s.
TEST(ValidatorTimeLimit, CountsEachThousandBegun) {
    const ValidatorRun run = runValidator({"--check", "threads", "--steps", "1001", "--seed", "5",
                                           "--", fixtureModulePath("crashes_in_page")});
    EXPECT_EQ(run.exitStatus, ACheckFailed) << run.output << run.errors;
    EXPECT_NE(run.output.find(" --time-limit 66 --check threads "), std::string::npos)
        << run.output;
}

// With --json a module that cannot be opened is a JSON object too, and standard output holds
// nothing else.
TEST(ValidatorJson, AModuleThatCannotBeOpenedIsAnErrorObject) {
    const ValidatorRun run = runValidator({"--json", "--module", "/no/such/module.so"});
    EXPECT_EQ(run.exitStatus, NoPluginModule) << run.errors;
    const std::vector<std::string> lines = linesOf(run.output);
    ASSERT_EQ(lines.size(), 1u) << run.output;
    const std::optional<JsonObject> object = parseJsonObject(lines[0]);
    ASSERT_TRUE(object) << lines[0];
    EXPECT_EQ(object->value("error", "").rfind("cannot open module /no/such/module.so: ", 0), 0u)
        << lines[0];
}

namespace {

struct ShellRun {
    int exitStatus = -1;
    std::string output;  // standard output and standard error
};

// `command` as a POSIX shell runs it, with the folder of the tests' programs first on its PATH.
ShellRun runInShell(const std::string& command) {
    const std::string folder = fs::path(besideTests(HALVANE_VALIDATOR_FILE)).parent_path();
    ShellRun run;
    FILE* shell = popen(("PATH='" + folder + "':\"$PATH\" " + command + " 2>&1").c_str(), "r");
    if (!shell) return run;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, shell)) > 0;)
        run.output.append(buffer, got);
    const int status = pclose(shell);
    if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    return run;
}

std::string replayIn(const std::string& verdict) {
    const std::string start = "[replay: ";
    const std::size_t at = verdict.rfind(start);
    if (at == std::string::npos || verdict.back() != ']') return "";
    return verdict.substr(at + start.size(), verdict.size() - at - start.size() - 1);
}

}  // namespace

// The replay a failure prints, text or JSON, is one shell command that runs that check again as it
// ran, on that module, even one whose name starts with "-" and holds a space.
TEST(ValidatorReplay, RunsTheFailedCheckAgain) {
    const fs::path folder = testFolder("replay");
    fs::create_directories(folder);
    const std::string module = (folder / "-crashes in page.so").string();
    fs::copy_file(fixtureModulePath("crashes_in_page"), module);
    const std::vector<std::string> arguments{"--seed",  FaultySeed, "--steps",      "1000",
                                             "--check", "threads",  "--time-limit", "30",
                                             "--",      module};
    const ValidatorRun text = runValidator(arguments);
    std::vector<std::string> withJson{"--json"};
    withJson.insert(withJson.end(), arguments.begin(), arguments.end());
    const ValidatorRun json = runValidator(withJson);
    ASSERT_EQ(text.exitStatus, ACheckFailed) << text.output << text.errors;
    std::string verdict;
    for (const std::string& line : linesOf(text.output)) {
        if (line.rfind("fail threads (", 0) == 0) verdict = line;
    }
    const std::string replay = replayIn(verdict);
    ASSERT_NE(replay, "") << text.output;
    std::string jsonReplay;
    for (const std::string& line : linesOf(json.output)) {
        const std::optional<JsonObject> object = parseJsonObject(line);
        if (object && object->contains("replay")) jsonReplay = object->value("replay", "");
    }
    EXPECT_EQ(jsonReplay, replay) << json.output;
    EXPECT_EQ(replay.find("progress"), std::string::npos) << replay;

    const ShellRun again = runInShell(replay);
    EXPECT_EQ(again.exitStatus, ACheckFailed) << replay << "\n" << again.output;
    EXPECT_EQ(again.output.rfind("module " + module + ", seed " + FaultySeed + ", 1000 steps", 0),
              0u)
        << again.output;
    EXPECT_NE(again.output.find("\nfail threads ("), std::string::npos) << again.output;
    EXPECT_NE(again.output.find(" [replay: " + replay + "]"), std::string::npos) << again.output;
    fs::remove_all(folder);
}

// Through a pipe, the first line is out as soon as it is printed, not when the first check ends:
// here a check that loops until its time limit kills it.
TEST(ValidatorThroughAPipe, WritesItsFirstLineBeforeTheFirstCheckEnds) {
    constexpr int LimitSeconds = 3;
    const std::vector<TimedLine> lines =
        runValidatorTimed({"--check", "bad-input", "--time-limit", std::to_string(LimitSeconds),
                           fixtureModulePath("loops_in_onload")});
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front().text.rfind("module ", 0), 0u) << lines.front().text;
    const TimedLine& verdict = lines[lines.size() - 2];
    EXPECT_EQ(verdict.text.rfind("fail bad-input (", 0), 0u) << verdict.text;
    // The check ran its whole limit after the first line was printed.
    EXPECT_GE((verdict.arrived - lines.front().arrived).count(), LimitSeconds - 0.5)
        << lines.front().arrived.count() << " s, then " << verdict.arrived.count() << " s";
}

// A long check tells how far it has come, through a pipe a line at the pace --progress-every
// sets, with its count. The pace is tiny beside the work: 15,000 cycles take from about 1 s to
// 20 s, about 20 to 400 times the pace, so every run has progress lines to show, however fast.
struct ProgressRow {
    std::vector<std::string> arguments;  // besides the check, its rounds and the pace
    bool json;
};

const NamedCase<ProgressRow> progressCases[] = {
    {"FromTheCheckProcess", {.arguments = {}, .json = false}},
    {"InProcessAsJson", {.arguments = {"--in-process", "--json"}, .json = true}},
};

class ValidatorProgress : public ::testing::TestWithParam<NamedCase<ProgressRow>> {};

TEST_P(ValidatorProgress, ComesThroughAPipeEveryFewSeconds) {
    constexpr unsigned long long Rounds = 15000;
    constexpr int PaceMilliseconds = 50;
    constexpr double PaceSeconds = PaceMilliseconds / 1000.0;
    constexpr double Rounding = 0.01;  // the seconds are shown with two decimals
    std::vector<std::string> arguments{"--check",          "cycles",
                                       "--cycles",         std::to_string(Rounds),
                                       "--progress-every", std::to_string(PaceMilliseconds),
                                       halvaneModulePath()};
    arguments.insert(arguments.end(), GetParam().row.arguments.begin(),
                     GetParam().row.arguments.end());
    const std::vector<TimedLine> lines = runValidatorTimed(arguments);
    ASSERT_GE(lines.size(), 3u);

    // done, and the seconds since the check's start that the line gives
    std::vector<std::pair<unsigned long long, double>> counts;
    for (const TimedLine& line : lines) {
        unsigned long long done = 0;
        unsigned long long total = 0;
        double seconds = 0;
        if (GetParam().row.json) {
            const std::optional<JsonObject> object = parseJsonObject(line.text);
            ASSERT_TRUE(object) << line.text;
            if (!object->contains("progress")) continue;
            EXPECT_EQ(object->value("progress", ""), "cycles");
            EXPECT_TRUE((*object)["left"].is_number()) << line.text;
            done = object->value("done", 0ull);
            total = object->value("total", 0ull);
            seconds = object->value("seconds", 0.0);
        } else if (std::sscanf(line.text.c_str(), "progress cycles: %llu of %llu, %lf s so far",
                               &done, &total, &seconds) != 3) {
            continue;
        } else {
            EXPECT_NE(line.text.find(" s left"), std::string::npos) << line.text;
        }
        EXPECT_EQ(total, Rounds) << line.text;
        counts.emplace_back(done, seconds);
    }
    // The check's process reports at the pace it was given: at the default one of 3 s, this
    // run would show no line, or a few.
    ASSERT_GE(counts.size(), 2u) << lines.back().text;
    EXPECT_GE(counts.front().second, PaceSeconds - Rounding);
    for (std::size_t i = 1; i < counts.size(); ++i) {
        EXPECT_GT(counts[i].first, counts[i - 1].first);
        // In process, the seconds are those the pace is kept by; relayed, they are when the
        // validator read the line, which may come late.
        if (GetParam().row.json) {
            EXPECT_GE(counts[i].second - counts[i - 1].second, PaceSeconds - Rounding);
        }
    }
    EXPECT_LE(counts.back().first, Rounds);
    // All before the verdict, which ends the check.
    const std::string& verdict = lines[lines.size() - 2].text;
    EXPECT_NE(verdict.find(GetParam().row.json ? "\"verdict\": \"pass\"" : "pass cycles ("),
              std::string::npos)
        << verdict;
}

INSTANTIATE_TEST_SUITE_P(Runs, ValidatorProgress, ::testing::ValuesIn(progressCases), CaseName{});

// Output that cannot be written is an error, not a quiet success: the file behind standard output
// is a full device of the test's own when the test may make one.
struct LostOutputRow {
    std::vector<std::string> arguments;  // {halvane} stands for the Halvane module
};

const NamedCase<LostOutputRow> lostOutputCases[] = {
    {"Help", {.arguments = {"--help"}}},
    {"ACheck", {.arguments = {"--check", "faults", "--module", "{halvane}"}}},
};

class LostOutput : public ::testing::TestWithParam<NamedCase<LostOutputRow>> {};

TEST_P(LostOutput, IsReportedWithExitStatus1) {
    const fs::path folder = testFolder("halvane-validate-full");
    fs::create_directories(folder);
    fs::path full = "/dev/full";  // only written through a descriptor the test opened
    if (geteuid() == 0) {
        full = folder / "full";
        ASSERT_EQ(mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)), 0);
    }
    std::vector<std::string> arguments = GetParam().row.arguments;
    for (std::string& argument : arguments) {
        if (argument == "{halvane}") argument = halvaneModulePath();
    }
    const ValidatorRun run = runValidator(arguments, full.string());
    fs::remove_all(folder);
    EXPECT_EQ(run.exitStatus, ACheckFailed) << run.errors;
    EXPECT_NE(run.errors.find("halvane-validate: cannot write the output: No space left on device"),
              std::string::npos)
        << run.errors;
}

INSTANTIATE_TEST_SUITE_P(Runs, LostOutput, ::testing::ValuesIn(lostOutputCases), CaseName{});

namespace {

// The processes whose parent is `parent`, as /proc tells.
std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> children;
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream file(entry.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // "pid (name) state parent ...", where the name may hold anything.
        const std::size_t nameEnd = stat.rfind(')');
        if (nameEnd == std::string::npos) continue;
        char state = 0;
        int parentId = 0;
        if (std::sscanf(stat.c_str() + nameEnd + 1, " %c %d", &state, &parentId) == 2 &&
            parentId == parent)
            children.push_back(static_cast<pid_t>(std::stoi(stat)));
    }
    return children;
}

// The process has ended: it is gone, or a zombie its parent has yet to collect.
bool ended(pid_t process) {
    std::ifstream file("/proc/" + std::to_string(process) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) return true;
    char state = 0;
    return std::sscanf(stat.c_str() + nameEnd + 1, " %c", &state) == 1 &&
           (state == 'Z' || state == 'X');
}

constexpr auto LongestWait = std::chrono::seconds(30);

struct EndingSignalRow {
    int signal;
    // The validator collects its check's process before it ends; a SIGKILL leaves that to the
    // system, which ends the check's process as soon as the validator is gone.
    bool collected;
};

const NamedCase<EndingSignalRow> endingSignalCases[] = {
    {"Terminate", {SIGTERM, true}},  {"HangUp", {SIGHUP, true}}, {"Interrupt", {SIGINT, true}},
    {"BrokenPipe", {SIGPIPE, true}}, {"Kill", {SIGKILL, false}},
};

class ValidatorEndedBySignal : public ::testing::TestWithParam<NamedCase<EndingSignalRow>> {};

// A validator ended by a signal while its check loops ends that check's process, then itself by
// the same signal.
TEST_P(ValidatorEndedBySignal, EndsTheCheckProcessFirst) {
    const EndingSignalRow& row = GetParam().row;
    const fs::path folder = testFolder(std::string("halvane-validate-signal-") + GetParam().name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string program = besideTests(HALVANE_VALIDATOR_FILE);
    const std::string module = fixtureModulePath("loops_in_onload");
    std::vector<const char*> argv{program.c_str(), "--module",     module.c_str(), "--check",
                                  "bad-input",     "--time-limit", "100",          nullptr};
    const std::string outputPath = (folder / "output.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t validator = 0;
    ASSERT_EQ(posix_spawn(&validator, program.c_str(), &actions, nullptr,
                          const_cast<char* const*>(argv.data()), environ),
              0);
    posix_spawn_file_actions_destroy(&actions);

    std::vector<pid_t> checks;
    for (const auto deadline = std::chrono::steady_clock::now() + LongestWait;
         checks.empty() && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        checks = childrenOf(validator);
    }
    kill(validator, row.signal);
    int status = 0;
    ASSERT_EQ(waitpid(validator, &status, 0), validator);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == row.signal) << status;
    ASSERT_EQ(checks.size(), 1u);
    const pid_t check = checks.front();
    if (!row.collected) {
        for (const auto deadline = std::chrono::steady_clock::now() + LongestWait;
             !ended(check) && std::chrono::steady_clock::now() < deadline;)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const bool checkEnded = ended(check);
    if (!checkEnded) kill(check, SIGKILL);
    EXPECT_TRUE(checkEnded) << "the check's process " << check << " outlived its validator";
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Signals, ValidatorEndedBySignal, ::testing::ValuesIn(endingSignalCases),
                         CaseName{});

}  // namespace

namespace {

// With --json every line of standard output is JSON, whatever the plugin prints there: from a
// check's process it is shown as output, in the validator's own process it goes to standard error.
class ValidatorJsonWithAPluginThatPrints : public ::testing::TestWithParam<bool> {};

TEST_P(ValidatorJsonWithAPluginThatPrints, KeepsEveryLineJson) {
    std::vector<std::string> arguments{
        "--json", "--seed",  "5",        "--check",
        "faults", "--quick", "--module", fixtureModulePath("prints_in_onload")};
    if (GetParam()) arguments.push_back("--in-process");
    const ValidatorRun run = runValidator(arguments);
    ASSERT_FALSE(run.output.empty()) << run.errors;
    for (const std::string& line : linesOf(run.output)) EXPECT_TRUE(parseJsonObject(line)) << line;
    EXPECT_NE((run.output + run.errors).find("the faulty plugin speaks"), std::string::npos)
        << run.output << run.errors;
}

INSTANTIATE_TEST_SUITE_P(Processes, ValidatorJsonWithAPluginThatPrints, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& where) {
                             return where.param ? "InProcess" : "InAChildProcess";
                         });

}  // namespace
