// halvane-host as its users run it: scripts through the real program, checked by its JSON lines.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#  include <stb/stb_image.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pluginsdk/game_facts.h"
#include "support/host_program.h"
#include "support/json_line.h"
#include "support/module_files.h"

namespace {

#if defined(_WIN32)
constexpr bool windowLookupsVisible = false;
#else
constexpr bool windowLookupsVisible = true;
#endif

namespace fs = std::filesystem;

// One run of the program. In arguments and file contents, {dir} stands for the scenario's own
// temporary folder, {config} for a config file in it and {build} for the folder of the build.
struct ScriptRun {
    std::vector<std::string> arguments;  // the script file comes last, unless on standard input
    std::string script;
    int exitStatus = 0;
    // The JSON lines of the kinds in `kinds` (all kinds when empty), each summed up as its "what"
    // and its values in order, the module path of "loaded" left out. `*` matches any text.
    std::vector<std::string> expected;
    std::set<std::string> kinds;
    bool scriptOnStandardInput = false;
    bool configInUserFolder = false;  // the user's configuration folder is {dir}
};

struct Scenario {
    std::string name;
    std::vector<ScriptRun> runs;
    std::string configBefore;  // written to {config} before the first run, when not empty
    std::string configAfter;   // what {config} holds after the last run, when not empty
};

// Failures name the scenario rather than dump its bytes.
void PrintTo(const Scenario& scenario, std::ostream* out) {
    *out << scenario.name;
}

const std::string Title = GameFacts::MainWindowTitle;
const std::string Loaded = "loaded Pellory 4.2.0";
const std::string Kickoff = std::string("event ") + GameFacts::KickoffCountdownBegins;
const std::string Join = std::string("event ") + GameFacts::OnlineJoinStarts;
const std::string Start = std::string("event ") + GameFacts::TeamBeginsPlay;
const std::string Found = "lookup " + Title + " true";
const std::set<std::string> WindowKinds{"event", "online-asked", "lookup", "focus-message",
                                        "foreground"};
const std::vector<std::string> JsonNoConfig{"--json", "--no-config"};
const std::vector<std::string> JsonConfig{"--json", "--config", "{config}"};

std::vector<std::string> with(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

ScriptRun run(std::vector<std::string> arguments, std::string script, int exitStatus,
              std::vector<std::string> expected, std::set<std::string> kinds = {}) {
    ScriptRun made;
    made.arguments = std::move(arguments);
    made.script = std::move(script);
    made.exitStatus = exitStatus;
    made.expected = std::move(expected);
    made.kinds = std::move(kinds);
    return made;
}

ScriptRun onStandardInput(ScriptRun made) {
    made.scriptOnStandardInput = true;
    return made;
}

ScriptRun inUserFolder(ScriptRun made) {
    made.configInUserFolder = true;
    return made;
}

Scenario scenario(std::string name, std::vector<ScriptRun> runs, std::string configBefore = "",
                  std::string configAfter = "") {
    return {std::move(name), std::move(runs), std::move(configBefore), std::move(configAfter)};
}

const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> table{
        scenario("OnlyTheFocusMessageAtAnOnlineKickoffInMode1",
                 {run(JsonNoConfig,
                      "Halvane_Mode 1\nonKickOff 1\nonline on\nwindow open\nfire kickoff\n", 0,
                      {Loaded, "cvar Halvane_Mode 1", "cvar onKickOff 1", Kickoff,
                       "online-asked true", Found, "focus-message"})}),
        scenario("TheGameWindowComesToTheFrontAtGameStartInMode2",
                 {onStandardInput(
                     run(JsonNoConfig,
                         "Halvane_Mode 2\nonGameStart 1\nwindow open\nfire start\nfire start\n", 0,
                         {Start, Found, "foreground", Start, Found}, WindowKinds))}),
        scenario("AnOfflineKickoffLeavesTheWindowAlone",
                 {run(JsonNoConfig, "Halvane_Mode 2\nonKickOff 1\nwindow open\nfire kickoff\n", 0,
                      {Kickoff, "online-asked false"}, WindowKinds)}),
        scenario("AMomentSwitchedOffDoesNothing",
                 {run(JsonNoConfig,
                      "Halvane_Mode 2\nonline on\nwindow open\nfire join\nfire \"" +
                          std::string(GameFacts::OnlineJoinStarts) + "\"\n",
                      0, {Join, Join}, WindowKinds)}),
        scenario("WithoutTheGameWindowTheLookupFindsNothing",
                 {run(JsonNoConfig,
                      "Halvane_Mode 1\nonGameStart 1\nwindow open Notepad\nfire start\n"
                      "window open\nwindow close\nfire start\n",
                      0, {Start, "lookup " + Title + " false", Start, "lookup " + Title + " false"},
                      WindowKinds)}),
        scenario("PageClicksReachThePluginsBehaviour",
                 {run(JsonNoConfig,
                      "window open\nclick Set Window-Focus\nclick on joining countdown\nonline "
                      "on\nfire join\n",
                      0, {"cvar Halvane_Mode 2", "cvar onGameJoin 1", "foreground"},
                      {"cvar", "foreground"})}),
        scenario(
            "ThePageShowsTheSettings",
            {run(JsonNoConfig, "Halvane_Mode 1\nonGameStart 1\npage\n", 0,
                 {"widget radio Plugin disabled false", "widget radio Activate sound true",
                  "widget radio Set Window-Focus false", "widget text Focus/activate sound: false",
                  "widget checkbox on kickoff countdown false",
                  "widget checkbox on joining countdown false",
                  "widget checkbox on game start true", "widget text Made by Dorvick false"},
                 {"widget"})}),
        scenario("HoveringAWidgetShowsItsTooltip",
                 {run(JsonNoConfig,
                      "hover Set Window-Focus\nhover Plugin disabled\nhover on game start\n", 0,
                      {"tooltip Note: Focus does not work in Fullscreen Mode\nIf you want to focus "
                       "RocketLeague change the Display Mode to Borderless/Windowed",
                       "tooltip Set focus/activate sound when a game starts"},
                      {"tooltip"})}),
        scenario(
            "AReloadKeepsTheSettingsAndWhatThePluginMirrors",
            {run(
                JsonNoConfig, "Halvane_Mode 2\nonGameStart 1\nreload\nwindow open\nfire start\n", 0,
                {Loaded, "cvar Halvane_Mode 2", "cvar onGameStart 1", Loaded, "cvar Halvane_Mode 2",
                 "cvar onKickOff 0", "cvar onGameJoin 0", "cvar onGameStart 1", "foreground"},
                {"loaded", "cvar", "foreground"})}),
        scenario("TheConfigKeepsTheSettingsFromOneRunToTheNext",
                 {run(JsonConfig, "Halvane_Mode 1\nonKickOff 1\n", 0,
                      {"cvar Halvane_Mode 1", "cvar onKickOff 1"}, {"cvar"}),
                  run(JsonConfig, "online on\nwindow open\nfire kickoff\n", 0,
                      {Loaded, "cvar Halvane_Mode 1", "cvar onKickOff 1", "cvar onGameJoin 0",
                       "cvar onGameStart 0", "focus-message"},
                      {"loaded", "cvar", "focus-message"})},
                 "",
                 "# halvane-host settings: one NAME VALUE a line\nHalvane_Mode 1\nonKickOff 1\n"
                 "onGameJoin 0\nonGameStart 0\n"),
        scenario(
            "TheDefaultConfigLivesInTheUsersConfigFolder",
            {inUserFolder(run({"--json"}, "onGameJoin 1\n", 0, {"cvar onGameJoin 1"}, {"cvar"})),
             inUserFolder(run({"--json"}, "onGameJoin\n", 0,
                              {"cvar Halvane_Mode 0", "cvar onKickOff 0", "cvar onGameJoin 1",
                               "cvar onGameStart 0", "cvar onGameJoin 1"},
                              {"cvar"}))}),
        scenario(
            "MalformedConfigLinesAreReportedAndTheRestApplied",
            {run(JsonConfig, "window open\nfire start\n", 0,
                 {"error 2 *: expected NAME VALUE, found \"bogus\"", Loaded, "cvar Halvane_Mode 2",
                  "error 3 *\"x\" is no number, as onKickOff needs", "cvar onGameStart 1",
                  "error 5 *the plugin has no variable onLunch", Start, Found, "foreground"})},
            "Halvane_Mode 2\nbogus\nonKickOff x\nonGameStart 1\nonLunch 1\n",
            "Halvane_Mode 2\nbogus\nonKickOff x\nonGameStart 1\nonLunch 1\n"),
        scenario("AnUnknownCommandStopsTheRunAtItsLine",
                 {run(JsonNoConfig, "Halvane_Mode 1\nfrobnicate 3\nHalvane_Mode 2\n", 1,
                      {Loaded, "cvar Halvane_Mode 1", "error 2 unknown command \"frobnicate\""})}),
        scenario(
            "AMalformedValueNamesItsLine",
            {run(JsonNoConfig, "# a comment\n\nonKickOff yes\n", 1,
                 {"error 3 malformed value \"yes\" for onKickOff: it takes a number"}, {"error"}),
             run(JsonNoConfig, "online maybe\n", 1,
                 {"error 1 malformed value \"maybe\" for online: expected on or off"}, {"error"}),
             run(JsonNoConfig, "fire\n", 1, {"error 1 malformed command*"}, {"error"}),
             run(JsonNoConfig, "click Play now\n", 1,
                 {"error 1 the page shows no widget labelled \"Play now\""}, {"error"})}),
        scenario("AValuePastTheBoundsIsKeptAtTheBoundAndSaysSo",
                 {run(JsonNoConfig,
                      "onGameStart 7\nHalvane_Mode -3\nHalvane_Mode 1e1\nHalvane_Mode 1.50\n", 0,
                      {"cvar onGameStart 1 7", "cvar Halvane_Mode 0 -3", "cvar Halvane_Mode 2 1e1",
                       "cvar Halvane_Mode 1.5"},
                      {"cvar"})}),
        scenario(
            "TheListingGivesTheBoundsAsJsonNumbers",
            {run(JsonNoConfig, "cvars\n", 0,
                 {"cvar Halvane_Mode 0 0 0 = disabled, 1 = only sound, 2 = set focus to RL 0 2 "
                  "true",
                  "cvar onKickOff 0 0 Focus on KickOff 0 1 true",
                  "cvar onGameJoin 0 0 Focus on GameJoin 0 1 true",
                  "cvar onGameStart 0 0 Focus on GameStart 0 1 true"},
                 {"cvar"})}),
        scenario("CommandsOnThePageNeedALoadedPlugin",
                 {run(JsonNoConfig, "unload\npage\n", 1, {Loaded, "error 2 no settings page*"})}),
        scenario(
            "AnErrorKeepsUnusualBytesValidJson",
            {run(JsonNoConfig, "bad\\cmd\x01\xc3\xa9\xff\n", 1,
                 {"error 1 unknown command \"bad\\cmd\x01\xc3\xa9\xef\xbf\xbd\""}, {"error"})}),
        scenario("AMissingModuleIsRefused",
                 {run(with(JsonNoConfig, {"--module", "{dir}/missing.so"}), "page\n", 1,
                      {"error 0 cannot open module {dir}/missing.so*"})}),
        scenario("AModuleWithoutARecordIsRefused",
                 {run(with(JsonNoConfig, {"--module", "{build}/" FIXTURE_NO_RECORD_FILE}), "page\n",
                      1, {"error 0 *exports no registration record \"exports\""})}),
        scenario(
            "AModuleOfAnotherInterfaceVersionIsRefused",
            {run(with(JsonNoConfig, {"--module", "{build}/" FIXTURE_WRONG_API_VERSION_FILE}),
                 "page\n", 1, {"error 0 *declares host interface version 94, this host has 95"})}),
        scenario("AnUnknownOptionIsAUsageError", {run({"--frobnicate"}, "", 2, {})}),
    };
    return table;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// `*` in the pattern matches any text, itself included.
bool matches(const std::string& text, const std::string& pattern) {
    const std::size_t star = pattern.find('*');
    if (star == std::string::npos) return text == pattern;
    if (text.compare(0, star, pattern, 0, star) != 0) return false;
    const std::string rest = pattern.substr(star + 1);
    for (std::size_t from = star; from <= text.size(); ++from) {
        if (matches(text.substr(from), rest)) return true;
    }
    return false;
}

std::string summaryOf(const JsonObject& object) {
    std::string summary;
    for (const auto& [key, value] : object) {
        if (key == "module") continue;
        if (!summary.empty()) summary += ' ';
        summary += value;
    }
    return summary;
}

class HostProgram : public ::testing::TestWithParam<Scenario> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("halvane-host-test-" + GetParam().name);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string expand(const std::string& text) const {
        std::string out = replaced(text, "{config}", (dir / "config.cfg").string());
        out = replaced(out, "{dir}", dir.string());
        return replaced(out, "{build}", fs::path(besideTests("")).parent_path().string());
    }
    void writeFile(const fs::path& path, const std::string& text) const {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string readFile(const fs::path& path) const {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    fs::path dir;
};

TEST_P(HostProgram, PrintsWhatTheHostObserved) {
    const Scenario& scenario = GetParam();
    if (!scenario.configBefore.empty()) writeFile(dir / "config.cfg", scenario.configBefore);
    for (std::size_t number = 0; number < scenario.runs.size(); ++number) {
        const ScriptRun& step = scenario.runs[number];
        SCOPED_TRACE("run " + std::to_string(number + 1));
        const fs::path script = dir / ("script" + std::to_string(number) + ".txt");
        writeFile(script, step.script);
        std::vector<std::string> arguments;
        for (const std::string& argument : step.arguments) arguments.push_back(expand(argument));
        if (!step.scriptOnStandardInput) arguments.push_back(script.string());
        std::vector<std::pair<std::string, std::string>> environment;
        if (step.configInUserFolder) environment.emplace_back(configFolderVariable(), dir.string());

        const ProgramRun result = runHostProgram(
            arguments, step.scriptOnStandardInput ? script.string() : "", environment);

        EXPECT_EQ(result.exitStatus, step.exitStatus);
        std::vector<std::string> observed;
        for (const std::string& line : result.lines) {
            auto object = parseJsonObject(line);
            ASSERT_TRUE(object) << "not a JSON object: " << line;
            auto what = valueOf(*object, "what");
            ASSERT_TRUE(what) << line;
            if (step.kinds.empty() || step.kinds.count(*what))
                observed.push_back(summaryOf(*object));
        }
        std::vector<std::string> expected;
        for (const std::string& pattern : step.expected) {
            // Only the stand-in desktop shows the host window look-ups.
            if (!windowLookupsVisible && pattern.rfind("lookup ", 0) == 0) continue;
            expected.push_back(expand(pattern));
        }
        bool same = observed.size() == expected.size();
        for (std::size_t i = 0; same && i < observed.size(); ++i)
            same = matches(observed[i], expected[i]);
        EXPECT_TRUE(same) << ::testing::PrintToString(observed) << "\nexpected\n"
                          << ::testing::PrintToString(expected);
    }
    if (!scenario.configAfter.empty()) {
        EXPECT_EQ(readFile(dir / "config.cfg"), scenario.configAfter);
    }
    if (scenario.runs.front().configInUserFolder) {
        EXPECT_TRUE(fs::exists(dir / "halvane-host" / "config.cfg"));
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, HostProgram, ::testing::ValuesIn(scenarios()),
                         [](const auto& test) { return test.param.name; });

// The reader's line for a value the console kept within a bound.
TEST(HostProgramText, SaysWhenAValueWasClamped) {
    const fs::path script = fs::temp_directory_path() / "halvane-host-test-clamped.txt";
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
        const std::string what = valueOf(*object, "what").value_or("");
        if (what == "event" || what == "focus-message" || what == "foreground") {
            reactions.push_back(summaryOf(*object));
        } else if (what == "tooltip") {
            reactions.push_back("tooltip");
        }
    }
    const std::vector<std::string> expected{"tooltip",    Kickoff,   "focus-message",
                                            "tooltip",    "tooltip", Start,
                                            "foreground", Join,      "tooltip"};
    EXPECT_EQ(reactions, expected);
}

#if !defined(_WIN32)
// The pixels of a PNG file, with the number of channels the file itself has.
struct Picture {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<unsigned char> rgb;
};

Picture load(const fs::path& path) {
    Picture picture;
    unsigned char* pixels =
        stbi_load(path.string().c_str(), &picture.width, &picture.height, &picture.channels, 3);
    if (pixels) {
        picture.rgb.assign(pixels, pixels + picture.width * picture.height * 3);
        stbi_image_free(pixels);
    }
    return picture;
}

std::size_t colourCount(const Picture& picture) {
    std::set<unsigned> colours;
    for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3) {
        colours.insert(unsigned{picture.rgb[i]} << 16 | unsigned{picture.rgb[i + 1]} << 8 |
                       picture.rgb[i + 2]);
    }
    return colours.size();
}

TEST(HostProgramPicture, DrawsThePageOpaqueAndTheTooltipWhenHovered) {
    const fs::path dir = fs::temp_directory_path() / "halvane-host-test-picture";
    fs::create_directories(dir);
    const fs::path plain = dir / "plain.png";
    const fs::path hovered = dir / "hovered.png";
    const fs::path script = dir / "script.txt";
    std::ofstream(script) << "Halvane_Mode 2\n";

    EXPECT_EQ(
        runHostProgram({"--no-config", "--screenshot", plain.string(), script.string()}, "", {})
            .exitStatus,
        0);
    EXPECT_EQ(runHostProgram({"--no-config", "--screenshot", hovered.string(), "--hover",
                              "Set Window-Focus", script.string()},
                             "", {})
                  .exitStatus,
              0);
    const Picture withoutTooltip = load(plain);
    const Picture withTooltip = load(hovered);
    fs::remove_all(dir);

    ASSERT_GT(withoutTooltip.width, 0);
    EXPECT_EQ(withoutTooltip.channels, 3) << "an opaque picture has no alpha channel";
    // An empty window shows its background, title bar and border; the page's widgets, text and
    // credit line add their own colours.
    EXPECT_GT(colourCount(withoutTooltip), 10u);
    ASSERT_EQ(withTooltip.rgb.size(), withoutTooltip.rgb.size());
    const auto differing = std::inner_product(
        withTooltip.rgb.begin(), withTooltip.rgb.end(), withoutTooltip.rgb.begin(), std::size_t{0},
        std::plus<>(), [](unsigned char a, unsigned char b) { return std::size_t{a != b}; });
    EXPECT_GT(differing, 1000u) << "the tooltip covers part of the page";
}
#endif

}  // namespace
