// halvane-host with a player at a terminal: a console that reports a typo and goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module_version.h"
#include "support/host_program.h"
#include "support/json_output.h"

namespace {

const std::string Prompt = "> ";

// The JSON objects of the lines, summed up as their values, with the prompts before them left
// out; and how many prompts there were.
struct Session {
    std::vector<std::string> objects;
    int prompts = 0;
};

Session sessionOf(const std::vector<std::string>& lines) {
    Session session;
    for (std::string line : lines) {
        while (line.rfind(Prompt, 0) == 0) {
            line.erase(0, Prompt.size());
            ++session.prompts;
        }
        auto object = parseJsonObject(line);
        if (object) session.objects.push_back(summaryOf(*object));
    }
    return session;
}

TEST(HostProgramConsole, OnATerminalAnErrorIsReportedWithItsLineAndTheSessionGoesOn) {
    if (NoTerminalHere) GTEST_SKIP() << NoTerminalHere;
    const ProgramRun run = runHostProgramOnTerminal(
        {"--json", "--no-config"}, "frobnicate 3\nHalvane_Mode 1\nonKickOff maybe\nonKickOff 1\n");
    const Session session = sessionOf(run.lines);
    EXPECT_EQ(run.exitStatus, 0);
    const std::vector<std::string> expected{
        "loaded Pellory " HALVANE_MODULE_VERSION, "error 1 unknown command \"frobnicate\"",
        "cvar 2 Halvane_Mode 1",
        "error 3 malformed value \"maybe\" for onKickOff: it takes a number", "cvar 4 onKickOff 1"};
    EXPECT_EQ(session.objects, expected) << ::testing::PrintToString(run.lines);
    // One prompt before each of the four lines and one before the end of input.
    EXPECT_EQ(session.prompts, 5) << ::testing::PrintToString(run.lines);
}

}  // namespace
