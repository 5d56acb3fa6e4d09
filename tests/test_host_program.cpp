// halvane-host as its users run it: the scenarios of tests/scenarios through the real program,
// checked by its JSON lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "module_file.h"
#include "module_version.h"
#include "pluginsdk/game_facts.h"
#include "pluginsdk/host/native_path.h"
#include "support/host_program.h"
#include "support/host_scenarios.h"
#include "support/json_output.h"
#include "support/module_files.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// The fixture keeps no state of its own and exists only to carry a Scenario parameter, so that one
// test body serves each scenario loaded below.
class HostProgram : public ::testing::TestWithParam<Scenario> {};

TEST_P(HostProgram, PrintsWhatTheHostObserved) {
    playScenario(GetParam());
}

// The scenarios are loaded when gtest registers its tests, before the first one runs. The lambda
// makes a scenario's name part of the test's name, so names must be unique and hold only
// characters gtest accepts.
INSTANTIATE_TEST_SUITE_P(Scenarios, HostProgram,
                         ::testing::ValuesIn(loadScenarios(HALVANE_SCENARIOS_DIR,
                                                           HALVANE_SCENARIOS_NAME)),
                         [](const auto& test) { return test.param.name; });

// The bundled example does what its comments say.
TEST(HostProgramExample, ShowsBothReactionsAndTheNote) {
    const ProgramRun run =
        runHostProgram({"--json", "--no-config", HALVANE_EXAMPLES_DIR "/match.txt"}, "", {});
    EXPECT_EQ(run.exitStatus, 0);
    std::vector<std::string> reactions;
    // Every printed line must parse as a JSON object, but only the four kinds picked out below are
    // compared; other output may change without failing this test.
    for (const std::string& line : run.lines) {
        auto object = parseJsonObject(line);
        ASSERT_TRUE(object) << line;
        const std::string what = object->value("what", "");
        if (what == "event" || what == "focus-message" || what == "foreground") {
            reactions.push_back(summaryOf(*object));
        } else if (what == "tooltip") {
            // Recorded as the bare word, so the comparison checks where a tooltip comes in the
            // order, not what it says.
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

// Paths that no single-byte code page holds: the config, the script and the module in a folder
// named in Cyrillic, passed on the command line and opened as they are.
TEST(HostProgramPaths, ReachFilesUnderAFolderNamedInCyrillic) {
    using pluginsdk::pathFromUtf8;
    using pluginsdk::utf8FromPath;
    const fs::path dir = testFolder("halvane-host-test-cyrillic");
    // Leftovers of a run that stopped early would make copy_file below throw, since by default it
    // refuses an existing target.
    fs::remove_all(dir);
    // The bytes are UTF-8, two for each letter, and go through pathFromUtf8 because a path built
    // from a plain char string on Windows is read in the active code page.
    const fs::path folder = dir / pathFromUtf8("\xD0\x9F\xD1\x91\xD1\x82\xD1\x80");  // Пётр
    fs::create_directories(folder);
    const fs::path config = folder / "c.cfg";
    const fs::path script = folder / "s.txt";
    const fs::path module = folder / HALVANE_MODULE_FILE;
    // The unnamed stream is destroyed at the end of the statement, so the file is flushed and
    // closed before the host opens it.
    std::ofstream(config, std::ios::binary) << "onKickOff 1\n";
    std::ofstream(script, std::ios::binary) << "onKickOff\nonGameJoin 1\n";
    fs::copy_file(pathFromUtf8(halvaneModulePath()), module);

    const ProgramRun run = runHostProgram({"--json", "--config", utf8FromPath(config), "--module",
                                           utf8FromPath(module), utf8FromPath(script)},
                                          "", {});
    EXPECT_EQ(run.exitStatus, 0) << ::testing::PrintToString(run.lines);
    std::vector<std::string> seen;
    for (const std::string& line : run.lines) {
        auto object = parseJsonObject(line);
        ASSERT_TRUE(object) << line;
        if (valueOf(*object, "what") == std::optional<std::string>("loaded")) {
            // The summary compared below has no paths, so they are checked here; if no "loaded"
            // object came, the first expected entry would catch it.
            EXPECT_EQ(valueOf(*object, "module"), utf8FromPath(module));
            EXPECT_EQ(valueOf(*object, "settings"), utf8FromPath(config));
        }
        seen.push_back(summaryOf(*object));
    }
    const std::vector<std::string> expected{"loaded Pellory " HALVANE_MODULE_VERSION,
                                            "cvar onKickOff 1", "cvar 1 onKickOff 1",
                                            "cvar 2 onGameJoin 1"};
    EXPECT_EQ(seen, expected);
    std::ifstream saved(config, std::ios::binary);
    std::stringstream text;
    text << saved.rdbuf();
    // The config started with onKickOff alone, so finding onGameJoin shows that the host wrote
    // back to this same path.
    EXPECT_NE(text.str().find("onGameJoin 1\n"), std::string::npos) << text.str();
    // Windows does not delete a file that this stream still holds open, so it is closed before the
    // folder goes.
    saved.close();
    fs::remove_all(dir);
}

}  // namespace
