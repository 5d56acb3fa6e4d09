// Halvane as built against host SDKs that spell the host operations otherwise (const members, the
// wrappers in a namespace, CVarWrapper a struct, all at once), each run against the one reference
// pluginsdk.dll: the module finds every operation under the host's own name and behaves as it does
// against its own SDK. A module whose host lacks an operation in every spelling says so from
// onLoad, registers nothing, draws nothing and unloads cleanly.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "plugin_shape.h"
#include "pluginsdk/host/plugin_host.h"
#include "pluginsdk/host/settings_host.h"
#include "support/host_program.h"
#include "support/module_files.h"
#include "support/test_folder.h"

namespace {

constexpr char FailurePrefix[] = "Halvane cannot run with this host: its pluginsdk.dll lacks ";
constexpr char OtherNamesPrefix[] = "Halvane calls this host's operations by other names: ";
// The spellings of IsInOnlineGame that the module built as IsInOnlineMatch tries, in its order.
constexpr char MissingOperation[] =
    "GameWrapper::IsInOnlineGame (tried ?IsInOnlineMatch@GameWrapper@@QEAA_NXZ, "
    "?IsInOnlineMatch@GameWrapper@@QEBA_NXZ, "
    "?IsInOnlineMatch@GameWrapper@Plugin@BakkesMod@@QEAA_NXZ, "
    "?IsInOnlineMatch@GameWrapper@Plugin@BakkesMod@@QEBA_NXZ)";

std::string spellingModule(const std::string& row) {
    return std::string(HALVANE_HOST_SPELLINGS_DIR) + "/" + row + "/Halvane.dll";
}

// The texts given to OutputDebugStringA in this process while it lives: the system raises each as
// an exception that a vectored handler sees first.
class DebugTexts {
public:
    DebugTexts() : handler_(AddVectoredExceptionHandler(1, &DebugTexts::seen)) { texts_.clear(); }
    ~DebugTexts() { RemoveVectoredExceptionHandler(handler_); }
    DebugTexts(const DebugTexts&) = delete;
    DebugTexts& operator=(const DebugTexts&) = delete;
    const std::vector<std::string>& texts() const { return texts_; }

private:
    static LONG CALLBACK seen(EXCEPTION_POINTERS* exception) {
        const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
        if (record.ExceptionCode == DBG_PRINTEXCEPTION_C && record.NumberParameters >= 2) {
            texts_.emplace_back(reinterpret_cast<const char*>(record.ExceptionInformation[1]));
        }
        return EXCEPTION_CONTINUE_SEARCH;
    }
    static inline std::vector<std::string> texts_;
    void* handler_;
};

std::vector<std::string> startingWith(const std::vector<std::string>& texts, const char* prefix) {
    std::vector<std::string> found;
    for (const std::string& text : texts) {
        if (text.rfind(prefix, 0) == 0) found.push_back(text);
    }
    return found;
}

// What halvane-host printed playing `script` with `module`, or with the Halvane module beside
// it, but for the module's path in the line that says where the plugin was loaded from.
std::vector<std::string> playedWith(const std::string& module, const std::string& script) {
    std::vector<std::string> arguments{"--no-config"};
    if (!module.empty()) arguments.insert(arguments.end(), {"--module", module});
    arguments.push_back(script);
    ProgramRun run = runHostProgram(arguments, "", {});
    for (std::string& line : run.lines) {
        if (line.rfind("loaded ", 0) == 0) line = line.substr(0, line.find(" from "));
    }
    run.lines.push_back("exit status " + std::to_string(run.exitStatus));
    return run.lines;
}

// A script of the test's own: the mode is clicked, the plugin reloaded, the page drawn again.
std::string reloadScript() {
    const std::filesystem::path folder = testFolder("host-spellings");
    std::filesystem::create_directories(folder);
    const std::filesystem::path script = folder / "reload.txt";
    std::ofstream(script) << "window open\nclick Set Window-Focus\nclick on game start\nreload\n"
                             "page\ncvars\nonline on\nfire start\n";
    return script.string();
}

class SpelledOtherwise : public ::testing::TestWithParam<const char*> {};

TEST_P(SpelledOtherwise, PlaysTheExampleMatchAsWithTheModulesOwnSdk) {
    const std::string script = HALVANE_EXAMPLES_DIR "/match.txt";
    const std::vector<std::string> own = playedWith("", script);
    ASSERT_EQ(own.back(), "exit status 0");
    EXPECT_EQ(playedWith(spellingModule(GetParam()), script), own);
}

TEST_P(SpelledOtherwise, ReloadsWithTheModeAClickWrote) {
    const std::string script = reloadScript();
    const std::vector<std::string> own = playedWith("", script);
    ASSERT_EQ(own.back(), "exit status 0");
    // After the reload the page shows the mode the click wrote before it.
    EXPECT_NE(std::find(own.begin(), own.end(), "widget radio (x) Set Window-Focus"), own.end());
    EXPECT_EQ(playedWith(spellingModule(GetParam()), script), own);
    std::filesystem::remove_all(std::filesystem::path(script).parent_path());
}

TEST_P(SpelledOtherwise, SaysOnceWhichOfTheHostsNamesItCalls) {
    DebugTexts debug;
    {
        pluginsdk::PluginHost host;
        host.load(spellingModule(GetParam()));
        ASSERT_TRUE(host.console().find("Halvane_Mode"));
        host.unload();
    }
    const std::vector<std::string> said = startingWith(debug.texts(), OtherNamesPrefix);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].back(), '\n');
}

INSTANTIATE_TEST_SUITE_P(Rows, SpelledOtherwise,
                         ::testing::Values("const", "namespace", "struct", "combination"),
                         [](const auto& row) { return std::string(row.param); });

TEST(HostSpellings, TheModulesOwnNamesNeedNoWordAboutOtherNames) {
    DebugTexts debug;
    {
        pluginsdk::PluginHost host;
        host.load(halvaneModulePath());
        host.unload();
    }
    EXPECT_TRUE(startingWith(debug.texts(), OtherNamesPrefix).empty());
    EXPECT_TRUE(startingWith(debug.texts(), FailurePrefix).empty());
}

TEST(HostSpellings, AHostLackingAnOperationGetsAClearErrorAndNoRegistration) {
    DebugTexts debug;
    pluginsdk::PluginHost host;
    std::string error;
    try {
        host.load(spellingModule("missing"));
    } catch (const std::runtime_error& raised) {
        error = raised.what();
    }
    EXPECT_EQ(error, std::string(FailurePrefix) + MissingOperation);
    ASSERT_TRUE(host.loaded());
    for (const std::string& variable : plugin_shape::variableNames())
        EXPECT_FALSE(host.console().find(variable)) << variable;
    EXPECT_TRUE(host.game().hookedEvents().empty());

    // A host may still draw the page: it shows nothing, and calls nothing of the host, each of
    // whose operations would now raise the same error.
    pluginsdk::SettingsWindowHost window{"Halvane test host"};
    auto& page = *host.settingsWindow();
    window.attach(page);
    pluginsdk::PageFrame frame;
    EXPECT_NO_THROW(frame = window.frame(page));
    EXPECT_TRUE(frame.widgets.empty()) << pluginsdk::describe(frame.widgets);

    EXPECT_NO_THROW(host.unload());
    EXPECT_FALSE(host.loaded());
    EXPECT_EQ(startingWith(debug.texts(), FailurePrefix),
              std::vector<std::string>{std::string(FailurePrefix) + MissingOperation + "\n"});
}

}  // namespace
