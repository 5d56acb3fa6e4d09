// halvane-host as its users run it: scripts through the real program, checked by its JSON lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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
using namespace std::string_literals;

#if defined(_WIN32)
constexpr bool nativeBuild = false;
// A library the system's search would find, and the current folder of a run does not hold.
const std::string SystemLibrary = "kernel32.dll";
#else
constexpr bool nativeBuild = true;
const std::string SystemLibrary = "libc.so.6";
#endif

// What the scenario's folder holds for the settings before the first run. {config} is always a
// path in the folder; the setting says what is there.
enum class ConfigSetup {
    File,            // configBefore in {config}, when not empty
    Link,            // {config} a symbolic link to real/settings.cfg, which holds configBefore
    Unreadable,      // configBefore in {config}, which no one may read or write
    Folder,          // {config} is an empty folder
    UnderAFile,      // {config} lies under a regular file, as if that were a folder
    ReadOnlyFolder,  // configBefore in {config} and its lock file, in a folder no one may write
};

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
    std::string scriptPath;           // in place of the script file, when not empty
    bool configInUserFolder = false;  // the user's configuration folder is {dir}
    std::string workingFolder;        // the run's current folder, when not empty
    // Standard output and error as they are, each line matched against `expected`; no JSON.
    bool textOutput = false;
};

struct Scenario {
    std::string name;
    std::vector<ScriptRun> runs;
    std::string configBefore;  // written to {config} before the first run, when not empty
    std::string configAfter;   // what {config} holds after the last run, when not empty
    ConfigSetup setup = ConfigSetup::File;
    bool nativeOnly = false;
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
const std::string FocusNote =
    "tooltip Note: Focus does not work in Fullscreen Mode\nIf you want to focus RocketLeague "
    "change the Display Mode to Borderless/Windowed";

// The whole page as `page` lists it, with the mode and the switches as given.
std::vector<std::string> pageWidgets(int mode, bool kickoff, bool join, bool start) {
    auto state = [](bool on) { return on ? " true" : " false"; };
    return {"widget radio Plugin disabled"s + state(mode == 0),
            "widget radio Activate sound"s + state(mode == 1),
            "widget radio Set Window-Focus"s + state(mode == 2),
            "widget text Focus/activate sound: false",
            "widget checkbox on kickoff countdown"s + state(kickoff),
            "widget checkbox on joining countdown"s + state(join),
            "widget checkbox on game start"s + state(start),
            "widget text Made by Dorvick false"};
}

std::vector<std::string> joined(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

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

ScriptRun readingScript(std::string path, ScriptRun made) {
    made.scriptPath = std::move(path);
    return made;
}

ScriptRun inFolder(std::string folder, ScriptRun made) {
    made.workingFolder = std::move(folder);
    return made;
}

ScriptRun asText(ScriptRun made) {
    made.textOutput = true;
    return made;
}

Scenario scenario(std::string name, std::vector<ScriptRun> runs, std::string configBefore = "",
                  std::string configAfter = "") {
    Scenario made;
    made.name = std::move(name);
    made.runs = std::move(runs);
    made.configBefore = std::move(configBefore);
    made.configAfter = std::move(configAfter);
    return made;
}

Scenario withSetup(ConfigSetup setup, Scenario made) {
    made.setup = setup;
    return made;
}

Scenario nativeOnly(Scenario made) {
    made.nativeOnly = true;
    return made;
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
                 {"error 2 {config} expected NAME VALUE, found \"bogus\"", Loaded,
                  "cvar Halvane_Mode 2", "error 3 {config} \"x\" is no number, as onKickOff needs",
                  "cvar onGameStart 1", "error 5 {config} the plugin has no variable onLunch",
                  Start, Found, "foreground"})},
            "Halvane_Mode 2\nbogus\nonKickOff x\nonGameStart 1\nonLunch 1\n",
            "Halvane_Mode 2\nbogus\nonKickOff x\nonGameStart 1\nonLunch 1\n"),
        // Comments, names the plugin did not register and malformed lines stay in their places;
        // only the values of the saved variables change, and a missing one gets a line.
        scenario("ASaveKeepsEveryLineTheHostDoesNotOwn",
                 {run(JsonConfig, "onGameStart 0\nonGameJoin 1\nHalvane_Mode 1\n", 0,
                      {"cvar Halvane_Mode 2", "cvar onGameStart 1", "cvar onGameStart 0",
                       "cvar onGameJoin 1", "cvar Halvane_Mode 1"},
                      {"cvar"})},
                 "# my own note\nHalvane_Mode 2\nbogus\nonKickOff x\n\t onGameStart   1  \n"
                 "onLunch 1\nHalvane_Mode 2\n",
                 "# my own note\nHalvane_Mode 1\nbogus\nonKickOff x\n\t onGameStart   0  \n"
                 "onLunch 1\nHalvane_Mode 1\nonGameJoin 1\n"),
        scenario("AByteOrderMarkBeforeTheFirstLineIsSkipped",
                 {run(JsonConfig, "\xEF\xBB\xBFHalvane_Mode 1\n", 0,
                      {Loaded, "cvar onKickOff 1", "cvar Halvane_Mode 1"})},
                 "\xEF\xBB\xBFonKickOff 1\r\n",
                 "\xEF\xBB\xBFonKickOff 1\r\nHalvane_Mode 1\r\nonGameJoin 0\r\nonGameStart 0\r\n"),
        nativeOnly(
            withSetup(ConfigSetup::Link,
                      scenario("ASymbolicLinkToTheConfigStaysALinkToTheNewContents",
                               {run(JsonConfig, "Halvane_Mode 2\n", 0,
                                    {"cvar onKickOff 1", "cvar Halvane_Mode 2"}, {"cvar"})},
                               "onKickOff 1\n",
                               "onKickOff 1\nHalvane_Mode 2\nonGameJoin 0\nonGameStart 0\n"))),
        nativeOnly(withSetup(
            ConfigSetup::Unreadable,
            scenario("AConfigThatCannotBeReadIsReportedAndNeverWritten",
                     {run(JsonConfig, "onKickOff 1\n", 3,
                          {"error 0 {config} cannot read it: Permission denied; its settings are "
                           "not applied, and it is not written",
                           Loaded, "cvar onKickOff 1"})},
                     "Halvane_Mode 2\n", "Halvane_Mode 2\n"))),
        withSetup(ConfigSetup::Folder,
                  scenario("AFolderGivenAsTheConfigIsAnErrorAndStaysAsItIs",
                           {run(JsonConfig, "onKickOff 1\n", 3,
                                {"error 0 {config} cannot read it: it is a folder; its settings "
                                 "are not applied, and it is not written",
                                 Loaded, "cvar onKickOff 1"})})),
        // The save fails at each change; the match goes on, and its end says so.
        withSetup(ConfigSetup::UnderAFile,
                  scenario("ASaveThatFailsIsAnErrorOfTheSettingsFileAndTheMatchGoesOn",
                           {run(JsonConfig, "onKickOff 1\nonKickOff\nonGameJoin 1\n", 3,
                                {"cvar onKickOff 1", "error 0 {config} cannot save the settings: *",
                                 "cvar onKickOff 1", "cvar onGameJoin 1",
                                 "error 0 {config} cannot save the settings: *"},
                                {"cvar", "error"})})),
        nativeOnly(withSetup(
            ConfigSetup::ReadOnlyFolder,
            scenario("ASaveIntoAFolderNoOneMayWriteLeavesNoFileBehind",
                     {run(JsonConfig, "onKickOff 1\nfire start\n", 3,
                          {"cvar Halvane_Mode 1", "cvar onKickOff 1",
                           "error 0 {config} cannot save the settings: cannot write {config}: "
                           "Permission denied",
                           Start},
                          {"cvar", "error", "event"})},
                     "Halvane_Mode 1\n", "Halvane_Mode 1\n"))),
        scenario("AnEmptyConfigPathIsAUsageError", {run({"--config", ""}, "", 2, {})}),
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
        scenario("AModuleNamedWithoutAFolderIsAFileInTheCurrentFolder",
                 {inFolder("{build}", run(with(JsonNoConfig, {"--module", HALVANE_MODULE_FILE}), "",
                                          0, {Loaded}))}),
        scenario("AModuleNameIsNeverLookedUpInTheSystemsFolders",
                 {inFolder("{dir}", run(with(JsonNoConfig, {"--module", SystemLibrary}), "", 1,
                                        {"error 0 cannot open module *"}))}),
        scenario("AnEmptyModulePathIsAUsageError", {run({"--module", ""}, "", 2, {})}),
        scenario("AScriptThatIsAFolderIsRefused",
                 {readingScript("{dir}",
                                run(JsonNoConfig, "", 1,
                                    {"error 0 cannot read the script {dir}: it is a folder"}))}),
        nativeOnly(scenario(
            "AFolderOnStandardInputIsRefused",
            {readingScript("{dir}", onStandardInput(run(JsonNoConfig, "", 1,
                                                        {"error 0 cannot read standard input: it "
                                                         "is a folder"})))})),
        scenario(
            "ThePageListsEveryWidgetAndTheTooltipWhileTheMouseIsOverOne",
            {run(JsonNoConfig, "hover on kickoff countdown\npage\nclick on joining countdown\n", 0,
                 joined({pageWidgets(0, false, false, false),
                         {"tooltip Set focus/activate sound when a kickoff starts"},
                         pageWidgets(0, false, false, false),
                         {"tooltip Set focus/activate sound when a kickoff starts"},
                         pageWidgets(0, false, true, false),
                         {"tooltip Set focus/activate sound when you join a game"}}),
                 {"widget", "tooltip"})}),
        scenario(
            "AClickListsThePageAsItShowsAfterTheClick",
            {run(JsonNoConfig, "Halvane_Mode 2\nclick Plugin disabled\nclick Set Window-Focus\n", 0,
                 joined({pageWidgets(0, false, false, false),
                         pageWidgets(2, false, false, false),
                         {FocusNote}}),
                 {"widget", "tooltip"})}),
        scenario(
            "TextsKeepTheirNulBytes",
            {run(JsonNoConfig, "Halvane_\0Mode 1\n"s, 1,
                 {"error 1 unknown command \"Halvane_\0Mode\""s}, {"error"}),
             run(JsonNoConfig, "click Activate sound\0x\n"s, 1,
                 {"error 1 the page shows no widget labelled \"Activate sound\0x\""s}, {"error"}),
             run(JsonNoConfig, "window open Rocket\0League\n"s, 1,
                 {"error 1 a window title cannot hold a NUL byte"}, {"error"})}),
        scenario(
            "AnEchoedTextIsCutShort",
            {run(JsonNoConfig, std::string(5000, 'x') + "\n", 1,
                 {"error 1 unknown command \"" + std::string(80, 'x') + "...\""}, {"error"}),
             run(JsonNoConfig, "\"" + std::string(5000, 'y') + "\n", 1,
                 {"error 1 unterminated quote in \"" + std::string(79, 'y') + "..."}, {"error"})}),
        scenario(
            "TextOutputEscapesControlBytesFromScriptsAndConfigs",
            {asText(run({"--config", "{config}"}, "fire \"\x1b]0;x\x07\"\n\xc2\x9b\x1b[31mred\n", 1,
                        {"loaded Pellory 4.2.0 from *",
                         "halvane-host: {config}:1: the plugin has no variable \\u001b[2J",
                         "event \\u001b]0;x\\u0007",
                         "halvane-host: line 2: unknown command \"\\u009b\\u001b[31mred\""}))},
            "\x1b[2J 1\n"),
    };
    static const std::vector<Scenario> selected = [] {
        std::vector<Scenario> runnable;
        for (const Scenario& row : table) {
            if (nativeBuild || !row.nativeOnly) runnable.push_back(row);
        }
        return runnable;
    }();
    return selected;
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
    void TearDown() override {
        // Whatever a scenario took away, the folder can go.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        if (fs::exists(dir / "config.cfg") && !fs::is_symlink(dir / "config.cfg"))
            fs::permissions(dir / "config.cfg", fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }

    fs::path configPath() const {
        if (GetParam().setup == ConfigSetup::UnderAFile) return dir / "notafolder" / "config.cfg";
        return dir / "config.cfg";
    }
    std::string expand(const std::string& text) const {
        std::string out = replaced(text, "{config}", configPath().string());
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

    void prepareConfig() const {
        const Scenario& scenario = GetParam();
        switch (scenario.setup) {
        case ConfigSetup::File:
            if (!scenario.configBefore.empty()) writeFile(configPath(), scenario.configBefore);
            break;
        case ConfigSetup::Link:
            fs::create_directories(dir / "real");
            writeFile(dir / "real" / "settings.cfg", scenario.configBefore);
            fs::create_symlink(fs::path("real") / "settings.cfg", configPath());
            break;
        case ConfigSetup::Unreadable:
            writeFile(configPath(), scenario.configBefore);
            fs::permissions(configPath(), fs::perms::none);
            break;
        case ConfigSetup::Folder:
            fs::create_directories(configPath());
            break;
        case ConfigSetup::UnderAFile:
            writeFile(configPath().parent_path(), "a file, not a folder\n");
            break;
        case ConfigSetup::ReadOnlyFolder:
            writeFile(configPath(), scenario.configBefore);
            writeFile(configPath().string() + ".lock", "");
            break;
        }
    }

    // After the runs: the settings are where they belong, and nothing else is left in the folder.
    void checkConfigAfter() {
        const Scenario& scenario = GetParam();
        if (scenario.setup == ConfigSetup::ReadOnlyFolder)
            fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        if (scenario.setup == ConfigSetup::Unreadable) {
            EXPECT_EQ(fs::status(configPath()).permissions(), fs::perms::none);
            fs::permissions(configPath(), fs::perms::owner_read, fs::perm_options::add);
        }
        if (scenario.setup == ConfigSetup::Link) {
            EXPECT_TRUE(fs::is_symlink(configPath())) << "the link was replaced";
        }
        if (scenario.setup == ConfigSetup::Folder) {
            EXPECT_TRUE(fs::is_directory(configPath()));
            EXPECT_TRUE(fs::is_empty(configPath()));
        }
        if (!scenario.configAfter.empty()) {
            EXPECT_EQ(readFile(configPath()), scenario.configAfter);
        }

        const std::set<std::string> expected{"config.cfg",   "config.cfg.lock",   "real",
                                             "settings.cfg", "settings.cfg.lock", "notafolder",
                                             "halvane-host"};
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(expected.count(name) || name.rfind("script", 0) == 0)
                << "left behind: " << entry.path();
        }
    }

    fs::path dir;
};

TEST_P(HostProgram, PrintsWhatTheHostObserved) {
    const Scenario& scenario = GetParam();
    prepareConfig();
    if (scenario.setup == ConfigSetup::ReadOnlyFolder) {
        for (std::size_t number = 0; number < scenario.runs.size(); ++number)
            writeFile(dir / ("script" + std::to_string(number) + ".txt"),
                      scenario.runs[number].script);
        fs::permissions(dir,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    for (std::size_t number = 0; number < scenario.runs.size(); ++number) {
        const ScriptRun& step = scenario.runs[number];
        SCOPED_TRACE("run " + std::to_string(number + 1));
        const fs::path script = dir / ("script" + std::to_string(number) + ".txt");
        if (scenario.setup != ConfigSetup::ReadOnlyFolder) writeFile(script, step.script);
        const std::string scriptPath =
            step.scriptPath.empty() ? script.string() : expand(step.scriptPath);
        std::vector<std::string> arguments;
        for (const std::string& argument : step.arguments) arguments.push_back(expand(argument));
        if (!step.scriptOnStandardInput) arguments.push_back(scriptPath);
        HostRunOptions options;
        if (step.scriptOnStandardInput) options.inputPath = scriptPath;
        if (step.configInUserFolder)
            options.environment.emplace_back(configFolderVariable(), dir.string());
        options.workingFolder = expand(step.workingFolder);
        options.errorsToo = step.textOutput;
        options.permissionsHold = scenario.setup == ConfigSetup::Unreadable ||
                                  scenario.setup == ConfigSetup::ReadOnlyFolder;

        const ProgramRun result = runHostProgram(arguments, options);

        EXPECT_EQ(result.exitStatus, step.exitStatus);
        std::vector<std::string> observed;
        for (const std::string& line : result.lines) {
            if (step.textOutput) {
                observed.push_back(line);
                continue;
            }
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
    checkConfigAfter();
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

}  // namespace
