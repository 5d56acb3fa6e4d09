// halvane-validate as its users run it: its command line, its exit status and where it speaks.
#if defined(HALVANE_VALIDATOR_FILE)
#  include <gtest/gtest.h>

#  include <filesystem>
#  include <fstream>
#  include <iterator>
#  include <ostream>
#  include <string>
#  include <vector>

#  include "support/module_files.h"
#  include "support/test_folder.h"
#  include "support/validator_program.h"

namespace {

namespace fs = std::filesystem;

constexpr int AllPassed = 0;
constexpr int BadUsage = 2;
constexpr int NoPluginModule = 3;

// In arguments, {cut} stands for the Halvane module cut at 60,000 bytes and {build} for the
// folder of the build.
struct ValidatorCase {
    const char* name;
    std::vector<std::string> arguments;
    int exitStatus;
    std::vector<std::string> output;  // texts standard output holds; none: it is empty
    std::vector<std::string> errors;  // texts standard error holds; none: it is empty
};

void PrintTo(const ValidatorCase& c, std::ostream* out) {
    *out << c.name;
}

const ValidatorCase validatorCases[] = {
    {"HelpGoesToStandardOutput",
     {"--help"},
     AllPassed,
     {"usage: halvane-validate", "--cycles"},
     {}},
    {"ShortHelp", {"-h"}, AllPassed, {"usage: halvane-validate"}, {}},
    // Every number is decimal digits within its range; a bad one names its option and why.
    {"NegativeSteps", {"--steps", "-1"}, BadUsage, {}, {"--steps \"-1\" is not a number"}},
    {"ZeroStepsTestNothing", {"--steps", "0"}, BadUsage, {}, {"--steps 0 is too small"}},
    {"StepsPastTheRange",
     {"--steps", "1000000001"},
     BadUsage,
     {},
     {"--steps 1000000001 is too large"}},
    {"StepsWithSpace", {"--steps", " 5"}, BadUsage, {}, {"--steps \" 5\" is not a number"}},
    {"StepsWithSign", {"--steps", "+5"}, BadUsage, {}, {"--steps \"+5\" is not a number"}},
    {"EmptySteps", {"--steps", ""}, BadUsage, {}, {"--steps \"\" is not a number"}},
    {"NegativeCycles", {"--cycles", "-5"}, BadUsage, {}, {"--cycles \"-5\" is not a number"}},
    {"TooFewCyclesToCompare", {"--cycles", "5"}, BadUsage, {}, {"--cycles 5 is too small"}},
    {"CyclesPastTheRange",
     {"--cycles", "999999999999999"},
     BadUsage,
     {},
     {"--cycles 999999999999999 is too large"}},
    {"NegativeSeed", {"--seed", "-1"}, BadUsage, {}, {"--seed \"-1\" is not a number"}},
    {"SeedPast64Bits",
     {"--seed", "99999999999999999999"},
     BadUsage,
     {},
     {"--seed 99999999999999999999 is too large"}},
    {"HexadecimalSeed", {"--seed", "0x10"}, BadUsage, {}, {"--seed \"0x10\" is not a number"}},
    {"ValueMissing", {"--seed"}, BadUsage, {}, {"--seed needs a value"}},
    {"UnknownOption", {"--frobnicate"}, BadUsage, {}, {"unknown option --frobnicate"}},
    {"UnknownCheck", {"--check", "speed"}, BadUsage, {}, {"no check is named \"speed\""}},
    {"EmptyModulePath", {"--module", ""}, BadUsage, {}, {"--module needs a file's path"}},
    // A file that is no plugin module is one error with its own exit status, no check run.
    {"MissingModule",
     {"--module", "{build}/no_such_module.so"},
     NoPluginModule,
     {},
     {"cannot open module {build}/no_such_module.so"}},
    {"TruncatedModule",
     {"--module", "{cut}"},
     NoPluginModule,
     {},
     {"cannot open module {cut}: it ends at byte 60000"}},
    {"ModuleWithoutARecord",
     {"--module", "{build}/" FIXTURE_NO_RECORD_FILE},
     NoPluginModule,
     {},
     {"exports no registration record"}},
    {"OneCheckWithItsSeed",
     {"--check", "random-sequence", "--steps", "200", "--seed", "7"},
     AllPassed,
     {"seed 7, 200 steps", "pass random-sequence", "200 steps agree"},
     {}},
};

class ValidatorProgram : public ::testing::TestWithParam<ValidatorCase> {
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
              {"{build}", fs::path(besideTests("")).parent_path().string()}}) {
            for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from))
                text.replace(at, from.size(), to);
        }
        return text;
    }

    fs::path cut;
};

}  // namespace

TEST_P(ValidatorProgram, AnswersAsItsUsersExpect) {
    const ValidatorCase& c = GetParam();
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
    // A refusal is one line (and a pointer to the help), never a failing check with its replay.
    EXPECT_EQ(("\n" + run.output).find("\nfail "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[replay"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(CommandLines, ValidatorProgram, ::testing::ValuesIn(validatorCases),
                         [](const auto& test) { return std::string(test.param.name); });
#endif
