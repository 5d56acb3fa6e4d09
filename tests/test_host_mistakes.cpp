// halvane-host answering a mistake with the way out, and confirming each change of state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "module_version.h"
#include "support/host_program.h"
#include "support/json_output.h"
#include "support/named_case.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// One script and what the host must print for it. The defaults suit a case in which a command is
// refused, so such a case names only script, kinds and expected.
struct SessionCase {
    std::string script;
    // Objects of other kinds are dropped before the comparison. A kind listed here without an
    // entry in expected must therefore not appear at all: the "fire kickof" case lists event and
    // expects only an error, so it fails if the typo fires anything.
    std::set<std::string> kinds;  // the objects compared, by their "what"
    std::vector<std::string> expected;
    // A single refused line is enough for status 1, so a case that expects no error has to set 0
    // itself.
    int exitStatus = 1;
};

// Summaries are compared as whole strings, so the order, the quotes and the "or" before the last
// label all count. A label changed on the page has to change here too.
const std::string PageLabels =
    "\"Plugin disabled\", \"Activate sound\", \"Set Window-Focus\", \"on kickoff countdown\", "
    "\"on joining countdown\" or \"on game start\"";
const std::string ShortNames =
    "it takes join, kickoff or start, or a full event name in quotes or after event";

// The rows are built from PageLabels and ShortNames while the program starts. Objects in one
// source file are initialised in the order they are defined, so both strings must stay above this
// table.
const NamedCase<SessionCase> sessionCases[] = {
    {"AFireTypoSuggestsTheShortName",
     {.script = "fire kickof\n",
      .kinds = {"event", "error"},
      .expected = {"error 1 fire knows no event \"kickof\" (did you mean kickoff?); " +
                   ShortNames}}},
    {"AFullEventNameUnquotedAfterFireIsAnError",
     {.script = "fire Function TAGame.Team_TA.PostBeginPlay\n",
      .kinds = {"event", "error"},
      .expected = {"error 1 fire knows no event \"Function TAGame.Team_TA.PostBeginPlay\"; " +
                   ShortNames}}},
    {"AFullEventNameInQuotesOrAfterEventIsFired",
     {.script = "fire \"Function A.B\"\nevent Function C.D\nfire start\n",
      .kinds = {"event", "error"},
      .expected = {"event 1 Function A.B", "event 2 Function C.D",
                   "event 3 Function TAGame.Team_TA.PostBeginPlay"},
      .exitStatus = 0}},
    {"ACommandTypoSuggestsTheCommand",
     {.script = "cvar\n",
      .kinds = {"error"},
      .expected = {"error 1 unknown command \"cvar\"; did you mean cvars?"}}},
    {"ASwappedPairOfLettersIsOneTypo",
     {.script = "help frie\n",
      .kinds = {"error", "help"},
      .expected = {"error 1 help knows no command \"frie\" (did you mean fire?)"}}},
    {"AVariableTypoSuggestsTheVariable",
     {.script = "halvane_mdoe 2\n",
      .kinds = {"error"},
      .expected = {"error 1 unknown variable \"halvane_mdoe\"; did you mean Halvane_Mode?"}}},
    {"AnUnknownVariableIsNamedAsSuchWithTheClosestNames",
     {.script = "sv_cheats 1\n",
      .kinds = {"error"},
      .expected = {"error 1 unknown variable \"sv_cheats\"; the closest names are onKickOff, "
                   "onGameJoin or onGameStart"}}},
    {"AWordCloseToNothingStaysAnUnknownCommand",
     {.script = "frobnicate 3\n",
      .kinds = {"error"},
      .expected = {"error 1 unknown command \"frobnicate\""}}},
    {"AnUnknownLabelListsTheLabelsThePageShows",
     {.script = "click Set window-focus\n",
      .kinds = {"error", "widget"},
      .expected = {"error 1 the page shows no widget labelled \"Set window-focus\" (did you mean "
                   "\"Set Window-Focus\"?); it shows " +
                   PageLabels}}},
    // The page's texts are no widgets: click and hover refuse them, and nothing offers them.
    {"APageTextIsNoWidgetForClickOrHover",
     {.script = "click Made by Dorvick\n",
      .kinds = {"error", "widget"},
      .expected = {"error 1 the page shows no widget labelled \"Made by Dorvick\" (it is a text, "
                   "which hover and click do not take); it shows " +
                   PageLabels}}},
    {"APluginCommandNamesTheModule",
     {.script = "plugin unload Other\n",
      .kinds = {"error", "unloaded"},
      .expected = {"error 1 no plugin named \"Other\": this host holds Halvane"}}},
    // A load of the loaded plugin, bare or as the mod host's, finds it done: a notice, and the
    // script goes on.
    {"LoadingALoadedPluginIsANotice",
     {.script = "load\nplugin load halvane\nfire start\n",
      .kinds = {"error", "loaded", "notice", "event"},
      .expected = {"loaded Pellory " HALVANE_MODULE_VERSION, "notice 1 Halvane is loaded already",
                   "notice 2 Halvane is loaded already",
                   "event 3 Function TAGame.Team_TA.PostBeginPlay"},
      .exitStatus = 0}},
    {"OnlineAndTheWindowConfirmEachChange",
     {.script = "online on\nonline off\nwindow open\nwindow close\nwindow open Other\n",
      .kinds = {"online", "window"},
      .expected = {"online 1 true", "online 2 false",
                   "window 3 true Rocket League (64-bit, DX11, Cooked)", "window 4 false",
                   "window 5 true Other"},
      .exitStatus = 0}},
    {"AnUnloadConfirmsWhatItUnloadedAndTheModHostsCommandsAreAliases",
     {.script = "unload\nplugin unload halvane\nplugin load HALVANE\nplugin reload halvane\n",
      .kinds = {"unloaded", "loaded", "error"},
      .expected = {"loaded Pellory " HALVANE_MODULE_VERSION, "unloaded 1 Pellory",
                   "unloaded 2 null", "loaded 3 Pellory " HALVANE_MODULE_VERSION,
                   "loaded 4 Pellory " HALVANE_MODULE_VERSION},
      .exitStatus = 0}},
    {"QuitEndsTheSessionAsTheEndOfTheScriptDoes",
     {.script = "fire start\nquit\nfire start\n",
      .kinds = {"event", "error"},
      .expected = {"event 1 Function TAGame.Team_TA.PostBeginPlay"},
      .exitStatus = 0}},
    {"ExitIsQuit",
     {.script = "exit\nfrobnicate\n", .kinds = {"error"}, .expected = {}, .exitStatus = 0}},
    {"HelpOfOneCommandShowsItsForms",
     {.script = "help window\n? Halvane_Mode\n",
      .kinds = {"help"},
      .expected = {"help 1 window open [TITLE] open the game's window behind the host's own",
                   "help 1 window close close the game's window",
                   "help 2 Halvane_Mode VALUE set a console variable, as the console does",
                   "help 2 Halvane_Mode print its value"},
      .exitStatus = 0}},
};

class HostSessions : public ::testing::TestWithParam<NamedCase<SessionCase>> {
protected:
    // Cleaning up here rather than at the end of the test body also covers a body that an ASSERT
    // leaves early.
    void TearDown() override { fs::remove_all(folder_); }
    const fs::path folder_ = testFolder("halvane-host-mistakes");
};

// Runs the script through the host in JSON mode, reduces the output to the kinds the case names
// and compares what remains with the expected list.
TEST_P(HostSessions, PrintWhatTheHostObserved) {
    const SessionCase& c = GetParam().row;
    fs::create_directories(folder_);
    const fs::path script = folder_ / "script.txt";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the host opens it. Binary mode keeps each "\n" a single byte on every system.
    std::ofstream(script, std::ios::binary) << c.script;
    const ProgramRun run = runHostProgram({"--json", "--no-config", script.string()}, "", {});
    std::vector<std::string> seen;
    for (const std::string& line : run.lines) {
        const auto object = parseJsonObject(line);
        // Every line has to parse, even one of a kind the case ignores. Stopping here also keeps
        // the code below from dereferencing an empty result.
        ASSERT_TRUE(object) << line;
        const auto what = valueOf(*object, "what");
        // Order and duplicates are kept: "help window" yields two "help 1" entries, one for each
        // form.
        if (what && c.kinds.count(*what)) seen.push_back(summaryOf(*object));
    }
    // The failure message prints the unfiltered output, which shows objects the kinds left out.
    EXPECT_EQ(seen, c.expected) << ::testing::PrintToString(run.lines);
    EXPECT_EQ(run.exitStatus, c.exitStatus);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostSessions, ::testing::ValuesIn(sessionCases), CaseName());

// Runs without --json, since the first line of the plain text is what is checked.
TEST(HostSessionStart, TheTextNamesTheSettingsFileInUseOrNone) {
    const fs::path folder = testFolder("halvane-host-settings-named");
    fs::create_directories(folder);
    const fs::path script = folder / "script.txt";
    const fs::path config = folder / "settings.cfg";
    std::ofstream(script, std::ios::binary) << "";
    const ProgramRun none = runHostProgram({"--no-config", script.string()}, "", {});
    // Reading lines[0] of an empty vector would be undefined, so a run that prints nothing has to
    // stop the test here.
    ASSERT_FALSE(none.lines.empty());
    EXPECT_EQ(none.lines[0], "no settings file");
    const ProgramRun named = runHostProgram({"--config", config.string(), script.string()}, "", {});
    ASSERT_FALSE(named.lines.empty());
    EXPECT_EQ(named.lines[0], "settings file " + config.string());
    fs::remove_all(folder);
}

}  // namespace
