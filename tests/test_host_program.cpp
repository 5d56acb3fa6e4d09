// halvane-host as its users run it: the scenarios of tests/scenarios through the real program,
// checked by its JSON lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pluginsdk/game_facts.h"
#include "support/host_program.h"
#include "support/host_scenarios.h"
#include "support/json_output.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

class HostProgram : public ::testing::TestWithParam<Scenario> {};

TEST_P(HostProgram, PrintsWhatTheHostObserved) {
    playScenario(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scenarios, HostProgram,
                         ::testing::ValuesIn(loadScenarios(HALVANE_SCENARIOS_DIR,
                                                           HALVANE_SCENARIOS_NAME)),
                         [](const auto& test) { return test.param.name; });

// The reader's line for a value the console kept within a bound.
TEST(HostProgramText, SaysWhenAValueWasClamped) {
    const fs::path script = testFolder("halvane-host-test-clamped.txt");
    std::ofstream(script) << "onGameStart 7\n";
    const ProgramRun run = runHostProgram({"--no-config", script.string()}, "", {});
    fs::remove(script);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(
        std::find(run.lines.begin(), run.lines.end(), "cvar onGameStart = 1 (clamped from 7)"),
        run.lines.end())
        << ::testing::PrintToString(run.lines);
}

// The bundled example does what its comments say.
TEST(HostProgramExample, ShowsBothReactionsAndTheNote) {
    const ProgramRun run =
        runHostProgram({"--json", "--no-config", HALVANE_EXAMPLES_DIR "/match.txt"}, "", {});
    EXPECT_EQ(run.exitStatus, 0);
    std::vector<std::string> reactions;
    for (const std::string& line : run.lines) {
        auto object = parseJsonObject(line);
        ASSERT_TRUE(object) << line;
        const std::string what = object->value("what", "");
        if (what == "event" || what == "focus-message" || what == "foreground") {
            reactions.push_back(summaryOf(*object));
        } else if (what == "tooltip") {
            reactions.push_back("tooltip");
        }
    }
    // Each reaction carries the line of the `fire` that caused it.
    const std::vector<std::string> expected{
        "tooltip",         std::string("event 9 ") + GameFacts::KickoffCountdownBegins,
        "focus-message 9", "tooltip",
        "tooltip",         std::string("event 13 ") + GameFacts::TeamBeginsPlay,
        "foreground 13",   std::string("event 14 ") + GameFacts::OnlineJoinStarts,
        "tooltip"};
    EXPECT_EQ(reactions, expected);
}

}  // namespace
