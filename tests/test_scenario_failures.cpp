// A host scenario that fails points at the fix: it names its expected file and shows a unified
// diff; HALVANE_UPDATE_SCENARIOS=1 rewrites the file from what the run printed.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/host_scenarios.h"
#include "support/line_diff.h"
#include "support/named_case.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

struct DiffCase {
    std::vector<std::string> expected;
    std::vector<std::string> observed;
    std::string diff;  // after the two header lines
};

class LineDiff : public ::testing::TestWithParam<NamedCase<DiffCase>> {};

TEST_P(LineDiff, ShowsTheChangesWithTheirContext) {
    const DiffCase& c = GetParam().row;
    std::vector<int> numbers;
    // Expected lines are numbered from 3, as if two header lines stood above them, while observed
    // lines count from 1. A hunk header that mixed up the two sides would therefore show.
    for (std::size_t i = 0; i < c.expected.size(); ++i) numbers.push_back(static_cast<int>(i) + 3);
    // `matches` compares a pattern with a line, which is why "b*" against "bee" in the first case
    // yields no hunk.
    const auto steps = lineDiff(c.expected, c.observed, matches);
    EXPECT_EQ(unifiedDiff(steps, c.expected, numbers, c.observed, "N.expected"),
              "--- N.expected\n+++ observed\n" + c.diff);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineDiff,
    ::testing::Values(
        NamedCase<DiffCase>{"NoChangeNoHunk", {{"a", "b*"}, {"a", "bee"}, ""}},
        NamedCase<DiffCase>{
            "AChangedLine",
            {{"a", "b", "c"}, {"a", "x", "c"}, "@@ -3,3 +1,3 @@\n a\n-b\n+x\n c\n"}},
        NamedCase<DiffCase>{"ALineMissing", {{"a", "b"}, {"a"}, "@@ -3,2 +1,1 @@\n a\n-b\n"}},
        NamedCase<DiffCase>{"ALineMore", {{"a"}, {"a", "x"}, "@@ -3,1 +1,2 @@\n a\n+x\n"}},
        NamedCase<DiffCase>{"NothingExpected", {{}, {"x"}, "@@ -0,0 +1,1 @@\n+x\n"}},
        NamedCase<DiffCase>{"ChangesFarApartAreHunksOfTheirOwn",
                            {{"a", "1", "2", "3", "4", "5", "6", "7", "b"},
                             {"A", "1", "2", "3", "4", "5", "6", "7", "B"},
                             "@@ -3,4 +1,4 @@\n-a\n+A\n 1\n 2\n 3\n"
                             "@@ -8,4 +6,4 @@\n 5\n 6\n 7\n-b\n+B\n"}}),
    CaseName());

constexpr const char* UpdateVariable = "HALVANE_UPDATE_SCENARIOS";

// Sets the update variable to `value`, or removes it.
void setUpdateVariable(const std::optional<std::string>& value) {
#if defined(_WIN32)
    // On Windows an empty value removes the variable from the environment.
    _putenv_s(UpdateVariable, value ? value->c_str() : "");
#else
    if (value) {
        setenv(UpdateVariable, value->c_str(), 1);
    } else {
        unsetenv(UpdateVariable);
    }
#endif
}

void setUpdating(bool on) {
    setUpdateVariable(on ? std::optional<std::string>("1") : std::nullopt);
}

std::optional<std::string> updateVariable() {
    const char* value = std::getenv(UpdateVariable);
    // The value is copied at once, because a later change of the environment may invalidate the
    // pointer from getenv.
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// A copy of one scenario of the source tree whose expected output is wrong in one line. The
// update is off unless a test turns it on, whatever the environment the tests run in says.
class BrokenScenario : public ::testing::Test {
protected:
    void SetUp() override {
        setUpdating(false);
        fs::remove_all(root_);
        fs::create_directories(root_ / Name);
        for (const auto& file : fs::directory_iterator(fs::path(HALVANE_SCENARIOS_DIR) / Name))
            fs::copy_file(file.path(), root_ / Name / file.path().filename());
        const std::string right = contentsOf(expectedPath());
        wrong_ = right;
        // Two faults for two failures: the missing exit line makes the status wrong, and the
        // changed value makes one printed line differ. Each `from` must occur in the file, since
        // replace throws on the npos of a failed find.
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"# exit: 1\n", ""},
                                       {"cvar 1 Halvane_Mode 1\n", "cvar 1 Halvane_Mode 2\n"}}) {
            wrong_.replace(wrong_.find(from), from.size(), to);
        }
        std::ofstream(expectedPath(), std::ios::binary) << wrong_;
        // What the run printed, as the source tree's file holds it.
        right_ =
            "# arguments: --json --no-config\n# exit: 1\n{loaded}\ncvar 1 Halvane_Mode 1\n"
            "error 2 unknown command \"frobnicate\"\n";
        // Should the source scenario change, this stops the test here instead of letting later
        // comparisons fail for a less obvious reason.
        ASSERT_EQ(right, right_);
    }
    void TearDown() override {
        setUpdateVariable(callersUpdate_);
        fs::remove_all(root_);
    }

    Scenario scenario() const {
        const std::vector<Scenario> scenarios = loadScenarios(root_.string(), "broken");
        EXPECT_EQ(scenarios.size(), 1u);
        // at() throws when nothing was loaded, as the expectation above does not end the function.
        return scenarios.at(0);
    }
    fs::path expectedPath() const { return root_ / Name / "1.expected"; }

    static constexpr const char* Name = "AnUnknownCommandStopsTheRunAtItsLine";
    // Initialised when the fixture is constructed, before SetUp turns the update off, so TearDown
    // can restore the value the caller had set.
    const std::optional<std::string> callersUpdate_ = updateVariable();
    const fs::path root_ = testFolder("halvane-broken-scenario");
    std::string wrong_;
    std::string right_;
};

TEST_F(BrokenScenario, FailsNamingItsFileWithADiff) {
    const Scenario broken = scenario();
    ::testing::TestPartResultArray failures;
    {
        // The reporter collects the failures of playScenario instead of letting them fail this
        // test. It lives only in this block, so the checks below report as usual.
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        playScenario(broken);
    }
    const std::string file = "broken/AnUnknownCommandStopsTheRunAtItsLine/1.expected";
    const std::vector<std::string> expected{
        file + ": the exit status",
        file + ": the run printed other lines than expected\n--- " + file +
            "\n+++ observed\n@@ -2,3 +1,3 @@\n {loaded}\n-cvar 1 Halvane_Mode 2\n"
            "+cvar 1 Halvane_Mode 1\n error 2 unknown command \"frobnicate\"\n"};
    ASSERT_EQ(failures.size(), static_cast<int>(expected.size()));
    for (int i = 0; i < failures.size(); ++i) {
        const std::string message = failures.GetTestPartResult(i).message();
        EXPECT_NE(message.find(expected[static_cast<std::size_t>(i)]), std::string::npos)
            << message;
    }
    // With the update off, a failing run must leave the expected file as it was.
    EXPECT_EQ(contentsOf(expectedPath()), wrong_);
}

#if !defined(_WIN32)
TEST_F(BrokenScenario, TheUpdateRewritesItsExpectedFile) {
    setUpdating(true);
    playScenario(scenario());
    EXPECT_EQ(contentsOf(expectedPath()), right_);
    // The second run has to compare and not rewrite. It loads the scenario again, so it reads the
    // file that the first run wrote.
    setUpdating(false);
    playScenario(scenario());  // passes as it is now
}
#endif

}  // namespace
