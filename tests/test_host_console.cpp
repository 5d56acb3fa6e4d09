// halvane-host with a player at a terminal: a console with line editing, a history kept beside the
// settings file and Tab completion, that reports a typo and goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host_commands.h"
#include "module_version.h"
#include "support/device_nodes.h"
#include "support/host_terminal.h"
#include "support/json_output.h"
#include "support/named_case.h"
#include "support/test_folder.h"

#if !defined(_WIN32)
#  include <sys/stat.h>
#  include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

const std::string Prompt = "> ";
const std::string UpArrow = "\x1b[A";

// The JSON objects of the lines, summed up as their values; the lines that echo what was typed
// hold none.
std::vector<std::string> objectsOf(const ProgramRun& run) {
    std::vector<std::string> objects;
    for (const std::string& line : run.lines) {
        if (auto object = parseJsonObject(line)) objects.push_back(summaryOf(*object));
    }
    return objects;
}

bool holds(const std::vector<std::string>& objects, const std::string& object) {
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

// A session at a terminal with a home and a configuration folder of its own, so that the history
// file is written there and no ~/.editrc of the machine is read.
class Console : public ::testing::Test {
protected:
    void SetUp() override {
        if (NoTerminalHere) GTEST_SKIP() << NoTerminalHere;
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    std::vector<std::pair<std::string, std::string>> environment() const {
        return {{"HOME", (root_ / "home").string()},
                {"XDG_CONFIG_HOME", (root_ / "config").string()},
                {"EDITRC", (root_ / "editrc").string()},
                {"LC_ALL", "C.UTF-8"}};
    }
    fs::path historyFile() const { return root_ / "config" / "halvane-host" / "config.history"; }

    // Types each line once the program waits for it, then the end of input.
    ProgramRun session(const std::vector<std::string>& arguments,
                       const std::vector<std::string>& lines) const {
        HostTerminal terminal(arguments, environment());
        for (const std::string& line : lines) EXPECT_TRUE(terminal.type(line)) << line;
        EXPECT_TRUE(terminal.endInput());
        ProgramRun run = terminal.finish();
        // A line that cannot be carried out does not end the session, nor fail it.
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        return run;
    }

    const fs::path root_ =
        testFolder("halvane-host-console-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

TEST_F(Console, AnErrorIsReportedWithItsLineAndTheSessionGoesOn) {
    const ProgramRun run =
        session({"--json", "--no-config"},
                {"frobnicate 3\n", "Halvane_Mode 1\n", "onKickOff maybe\n", "onKickOff 1\n"});
    const std::vector<std::string> expected{
        "loaded Pellory " HALVANE_MODULE_VERSION, "error 1 unknown command \"frobnicate\"",
        "cvar 2 Halvane_Mode 1",
        "error 3 malformed value \"maybe\" for onKickOff: it takes a number", "cvar 4 onKickOff 1"};
    EXPECT_EQ(objectsOf(run), expected) << run.output;
    // One prompt before each of the four lines and one before the end of input.
    std::size_t prompts = 0;
    for (std::size_t at = run.output.find(Prompt); at != std::string::npos;
         at = run.output.find(Prompt, at + 1)) {
        ++prompts;
    }
    EXPECT_EQ(prompts, 5u) << run.output;
}

TEST_F(Console, TheUpArrowRecallsAnEarlierLine) {
    const ProgramRun run =
        session({"--json", "--no-config"},
                {"Halvane_Mode 1\n", "Halvane_Mode 2\n", UpArrow + UpArrow + "\n"});
    const std::vector<std::string> objects = objectsOf(run);
    EXPECT_TRUE(holds(objects, "cvar 3 Halvane_Mode 1")) << run.output;
    // Without a settings file the history is the session's own.
    EXPECT_TRUE(fs::is_empty(root_)) << run.output;
}

TEST_F(Console, TheHistoryIsKeptBesideTheSettingsFileForTheNextSession) {
    const ProgramRun first = session({"--json"}, {"online on\n"});
    std::ifstream file(historyFile());
    std::stringstream history;
    history << file.rdbuf();
    EXPECT_NE(history.str().find("online"), std::string::npos) << history.str();
    EXPECT_EQ(fs::status(historyFile()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    const ProgramRun second = session({"--json"}, {UpArrow + "\n"});
    EXPECT_TRUE(holds(objectsOf(second), "online 1 true")) << second.output;
}

namespace {

std::vector<std::string> fileLines(const fs::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

}  // namespace

// Lines that hold no command are not worth recalling: the history keeps only the command.
// (A Tab typed at the prompt asks for completion, so the blank lines hold spaces only.)
TEST_F(Console, BlankLinesStayOutOfTheHistory) {
    session({"--json"}, {"\n", "online on\n", "   \n", " \n"});
    const std::vector<std::string> lines = fileLines(historyFile());
    // Its first line says what the file is; one line a command follows.
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[1].find("online"), std::string::npos) << lines[1];
}

// A history that cannot be kept is said once, not after every line, and the session goes on.
TEST_F(Console, AHistoryFileThatCannotBeWrittenIsReportedOnce) {
    fs::create_directories(historyFile());  // a folder where the file would be
    const ProgramRun run = session({"--json"}, {"online on\n", "online off\n", "online on\n"});
    const std::vector<std::string> objects = objectsOf(run);
    EXPECT_EQ(std::count_if(
                  objects.begin(), objects.end(),
                  [](const std::string& object) {
                      return object.rfind("error 1 cannot keep the console's history", 0) == 0 ||
                             object.rfind("error cannot keep the console's history", 0) == 0;
                  }),
              1)
        << run.output;
    EXPECT_TRUE(holds(objects, "online 3 true")) << run.output;
}

// A settings file whose name ends in .history keeps its settings: the history goes beside it.
TEST_F(Console, ASettingsFileNamedLikeAHistoryKeepsItsOwnFile) {
    const fs::path settings = root_ / "match.history";
    session({"--json", "--config", settings.string()}, {"Halvane_Mode 2\n", "online on\n"});
    const std::vector<std::string> lines = fileLines(settings);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Halvane_Mode 2"), lines.end())
        << ::testing::PrintToString(lines);
    const std::vector<std::string> history = fileLines(root_ / "match.history.history");
    ASSERT_EQ(history.size(), 3u) << ::testing::PrintToString(history);
    EXPECT_NE(history[2].find("online"), std::string::npos) << history[2];
}

// What a path is, without following a link: its kind, its permissions, what a link names and what
// a regular file holds.
std::string descriptionOf(const fs::path& path) {
    const fs::file_status status = fs::symlink_status(path);
    std::string text = std::to_string(static_cast<int>(status.type())) + " " +
                       std::to_string(static_cast<unsigned>(status.permissions()));
    if (fs::is_symlink(status)) text += " -> " + fs::read_symlink(path).string();
    if (fs::is_regular_file(status)) {
        std::ifstream file(path, std::ios::binary);
        std::stringstream content;
        content << file.rdbuf();
        text += " " + content.str();
    }
    return text;
}

// A history path that is no history file of the program's own, and the file beside it that a link
// there names. `make` makes both and returns false where it cannot on this machine.
struct UnkeptHistoryCase {
    std::function<bool(const fs::path& history, const fs::path& victim)> make;
    std::string reason;
};

// A FIFO at `path`; false where the system has none.
bool makeFifo(const fs::path& path) {
#if defined(_WIN32)
    (void)path;
    return false;
#else
    return mkfifo(path.c_str(), 0644) == 0;
#endif
}

bool runsAsRoot() {
#if defined(_WIN32)
    return false;
#else
    return geteuid() == 0;
#endif
}

bool writeVictim(const fs::path& victim) {
    std::ofstream(victim) << "precious\n";
    fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    return true;
}

class UnkeptHistory : public Console,
                      public ::testing::WithParamInterface<NamedCase<UnkeptHistoryCase>> {};

// The console comes to its prompt, says once that the history is not kept, keeps one for the
// session, and leaves the path and what a link there names as they were.
TEST_P(UnkeptHistory, TheSessionHasAHistoryOfItsOwnAndThePathStaysAsItWas) {
    const UnkeptHistoryCase& c = GetParam().row;
    fs::create_directories(historyFile().parent_path());
    const fs::path victim = root_ / "victim";
    if (!c.make(historyFile(), victim)) GTEST_SKIP() << "no device node of the test's own here";
    const std::string historyBefore = descriptionOf(historyFile());
    const std::string victimBefore = descriptionOf(victim);

    const ProgramRun run = session({"--json"}, {"online on\n", UpArrow + "\n"});
    EXPECT_TRUE(holds(objectsOf(run), "online 2 true")) << run.output;
    const std::string notKept = "cannot keep the console's history in " + historyFile().string() +
                                ": " + c.reason + "; it lasts for this session only";
    std::size_t said = 0;
    for (const std::string& object : objectsOf(run))
        said += object.find(notKept) != std::string::npos;
    EXPECT_EQ(said, 1u) << run.output;
    EXPECT_EQ(descriptionOf(historyFile()), historyBefore);
    EXPECT_EQ(descriptionOf(victim), victimBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, UnkeptHistory,
    ::testing::Values(
        NamedCase<UnkeptHistoryCase>{"ALinkToAFile",
                                     {[](const fs::path& history, const fs::path& victim) {
                                          fs::create_symlink(victim, history);
                                          return writeVictim(victim);
                                      },
                                      "it is a link"}},
        NamedCase<UnkeptHistoryCase>{"ALinkToADevice",
                                     {[](const fs::path& history, const fs::path& victim) {
                                          // Only a node of the test's own: never one of the system.
                                          if (!runsAsRoot()) return false;
                                          fs::rename(nullDevice(victim.parent_path()), victim);
                                          fs::create_symlink(victim, history);
                                          return true;
                                      },
                                      "it is a link"}},
        NamedCase<UnkeptHistoryCase>{"ALinkToAFifo",
                                     {[](const fs::path& history, const fs::path& victim) {
                                          fs::create_symlink(victim, history);
                                          return makeFifo(victim);
                                      },
                                      "it is a link"}},
        NamedCase<UnkeptHistoryCase>{
            "AFifo",
            {[](const fs::path& history, const fs::path&) { return makeFifo(history); },
             "it is not a regular file"}},
        NamedCase<UnkeptHistoryCase>{
            "AFileOfAnotherKind",
            {[](const fs::path& history, const fs::path&) { return writeVictim(history); },
             "it is not a history file"}}),
    CaseName());

struct CompletionCase {
    std::vector<std::string> keys;  // each typed once the program waits for a line
    std::string object;             // what the completed line brought about
};

class ConsoleCompletion : public Console,
                          public ::testing::WithParamInterface<NamedCase<CompletionCase>> {};

TEST_P(ConsoleCompletion, TabCompletesTheWord) {
    const CompletionCase& c = GetParam().row;
    const ProgramRun run = session({"--json", "--no-config"}, c.keys);
    EXPECT_TRUE(holds(objectsOf(run), c.object)) << run.output;
    EXPECT_EQ(run.output.find("\"error\""), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Words, ConsoleCompletion,
    ::testing::Values(
        NamedCase<CompletionCase>{"ACommand", {{"onl\ton\n"}, "online 1 true"}},
        NamedCase<CompletionCase>{
            "TheSecondWordOfACommand",
            {{"window op\t\n"}, "window 1 true Rocket League (64-bit, DX11, Cooked)"}},
        NamedCase<CompletionCase>{"AVariable", {{"Halvane_M\t2\n"}, "cvar 1 Halvane_Mode 2"}},
        NamedCase<CompletionCase>{
            "AnEventShortName",
            {{"fire kick\t\n"}, "event 1 Function GameEvent_Soccar_TA.Countdown.BeginState"}},
        NamedCase<CompletionCase>{
            "ALabelTheDrawnPageShows",
            {{"hover Set W\t\n"},
             "tooltip 1 Note: Focus does not work in Fullscreen Mode\nIf you want to focus "
             "RocketLeague change the Display Mode to Borderless/Windowed"}},
        NamedCase<CompletionCase>{"ALabelInQuotes",
                                  {{"click \"Plugin d\t\n"}, "cvar 1 Halvane_Mode 0"}},
        NamedCase<CompletionCase>{"ACommandAfterHelp",
                                  {{"help qu\t\n"}, "help 1 quit end the session"}}),
    CaseName());

// The page's texts are no widgets, which hover and click take: Tab offers none of them.
TEST_F(Console, TabOffersNoTextOfThePage) {
    const ProgramRun run = session({"--json", "--no-config"}, {"hover Made\t\n"});
    const std::vector<std::string> objects = objectsOf(run);
    ASSERT_EQ(objects.size(), 2u) << run.output;
    EXPECT_EQ(objects[1].rfind("error 1 the page shows no widget labelled \"Made\";", 0), 0u)
        << run.output;
}

TEST_F(Console, TabListsTheWordsThatCouldFollow) {
    HostTerminal terminal({"--json", "--no-config"}, environment());
    ASSERT_TRUE(terminal.type("window \t"));
    EXPECT_TRUE(terminal.waitFor("\r\nclose  open\r\n")) << terminal.written();
    ASSERT_TRUE(terminal.type("cl\t\n"));
    ASSERT_TRUE(terminal.endInput());
    const ProgramRun run = terminal.finish();
    EXPECT_TRUE(holds(objectsOf(run), "window 1 false")) << run.output;
}

TEST_F(Console, HelpListsEveryCommandOfTheTable) {
    const ProgramRun run = session({"--json", "--no-config"}, {"help\n"});
    std::vector<std::string> expected;
    for (const HostCommand& command : hostCommands())
        expected.push_back("help 1 " + std::string(command.syntax) + " " + command.help);
    std::vector<std::string> objects = objectsOf(run);
    objects.erase(objects.begin());  // loaded
    EXPECT_EQ(objects, expected) << run.output;
}

TEST_F(Console, QuitAndExitEndTheSession) {
    for (const std::string word : {"quit", "exit"}) {
        HostTerminal terminal({"--json", "--no-config"}, environment());
        ASSERT_TRUE(terminal.type(word + "\n"));
        // No end of input: the program ends of itself, or finish waits in vain.
        const ProgramRun run = terminal.finish();
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(objectsOf(run),
                  std::vector<std::string>{"loaded Pellory " HALVANE_MODULE_VERSION})
            << run.output;
    }
}

// Ctrl-C drops the line being typed, which is neither carried out nor counted, and the session
// goes on at a new prompt.
TEST_F(Console, CtrlCDropsTheLineAndGivesANewPrompt) {
    HostTerminal terminal({"--json", "--no-config"}, environment());
    ASSERT_TRUE(terminal.type("online on"));
    ASSERT_TRUE(terminal.waitFor("online on")) << terminal.written();
    ASSERT_TRUE(terminal.interrupt());
    ASSERT_TRUE(terminal.type("window open\n")) << terminal.written();
    ASSERT_TRUE(terminal.endInput());
    const ProgramRun run = terminal.finish();
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_NE(run.output.find("online on^C\r\n" + Prompt + "window open"), std::string::npos)
        << run.output;
    const std::vector<std::string> expected{"loaded Pellory " HALVANE_MODULE_VERSION,
                                            "window 1 true Rocket League (64-bit, DX11, Cooked)"};
    EXPECT_EQ(objectsOf(run), expected) << run.output;
}

TEST_F(Console, ATypoIsAnsweredWithTheCommandItMeant) {
    const ProgramRun run = session({"--json", "--no-config"}, {"onlin on\n", "online on\n"});
    const std::vector<std::string> expected{
        "loaded Pellory " HALVANE_MODULE_VERSION,
        "error 1 unknown command \"onlin\"; did you mean online?", "online 2 true"};
    EXPECT_EQ(objectsOf(run), expected) << run.output;
}

TEST_F(Console, EachChangeOfStateIsConfirmed) {
    const ProgramRun run =
        session({"--no-config"}, {"online on\n", "window open\n", "window close\n", "unload\n"});
    const std::vector<std::string>& lines = run.lines;
    for (const std::string confirmation :
         {"online on: IsInOnlineGame answers yes",
          "window open: the game's window \"Rocket League (64-bit, DX11, Cooked)\" is open",
          "window closed: the game's window is closed", "unloaded Pellory"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), confirmation), lines.end())
            << confirmation << "\n"
            << run.output;
    }
}

TEST_F(Console, CtrlLClearsTheScreenAndLeavesTheLine) {
    const ProgramRun run = session({"--json", "--no-config"}, {"\x0conline on\n"});
    EXPECT_TRUE(holds(objectsOf(run), "online 1 true")) << run.output;
    EXPECT_NE(run.output.find("\x1b[2J"), std::string::npos) << run.output;  // xterm's clear
}

}  // namespace
