#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <string>
#include <thread>

#include "pluginsdk/game_facts.h"
#include "pluginsdk/host/desktop.h"
#include "pluginsdk/host/plugin_host.h"
#include "support/module_files.h"

namespace {

struct RefusalCase {
    const char* name;
    std::string file;
    const char* reason;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusedModules : public ::testing::TestWithParam<RefusalCase> {};

std::string refusalName(const ::testing::TestParamInfo<RefusalCase>& testCase) {
    return testCase.param.name;
}

}  // namespace

TEST_P(RefusedModules, AreRefusedWithTheirReasonAndNothingLoaded) {
    pluginsdk::PluginHost host;
    try {
        host.load(besideTests(GetParam().file));
        FAIL() << "loaded " << GetParam().file;
    } catch (const pluginsdk::ModuleError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().reason), std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(host.loaded());
    EXPECT_TRUE(host.console().list().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedModules,
    ::testing::Values(
        RefusalCase{"Missing", "no_such_module.so", "cannot open module"},
        RefusalCase{"WithoutRecord", FIXTURE_NO_RECORD_FILE, "no registration record"},
        RefusalCase{"OlderInterface", FIXTURE_WRONG_API_VERSION_FILE, "host interface version 94"}),
    refusalName);

TEST(PluginHost, FindsTheSettingsPageThroughTheObjectsTypeInformation) {
    pluginsdk::PluginHost host;
    host.load(halvaneModulePath());
    ASSERT_NE(host.settingsWindow(), nullptr);
    EXPECT_EQ(host.settingsWindow()->getDisplayName(), host.record()->displayName);
    EXPECT_NE(host.plugin()->managerHandle, nullptr);
    EXPECT_NE(host.plugin()->gameHandle, nullptr);
}

TEST(PluginHost, UnloadDiscardsTheCallbacksAndKeepsTheVariables) {
    pluginsdk::PluginHost host;
    host.load(halvaneModulePath());
    host.console().set("Halvane_Mode", "1");
    host.unload();
    EXPECT_FALSE(host.loaded());
    EXPECT_EQ(host.plugin(), nullptr);
    ASSERT_EQ(host.console().list().size(), 4u);
    EXPECT_EQ(host.console().find("Halvane_Mode")->value, "1");
    for (const auto& variable : host.console().list()) EXPECT_EQ(variable.callbackCount, 0u);
    // Neither a change nor an event reaches the gone plugin.
    EXPECT_EQ(host.console().set("onGameJoin", "1"), pluginsdk::SetResult::Stored);
    EXPECT_EQ(host.game().fire(GameFacts::OnlineJoinStarts), 0u);
    host.unload();
}

// The host's render thread writes settings while its game thread fires events and asks for them.
TEST(PluginHost, ValueChangesAndEventsMayComeFromTwoThreads) {
    pluginsdk::PluginHost host;
    host.load(halvaneModulePath());
    pluginsdk::TopLevelWindow gameWindow(GameFacts::MainWindowTitle, {});
    std::atomic<bool> stop{false};
    auto manager = host.console().makeManager();

    std::thread render([&] {
        for (int round = 0; round < 20000; ++round) {
            manager->getCvar("Halvane_Mode").setValue(round % 3);
            manager->getCvar("onGameJoin").setValue(round % 2);
        }
        stop = true;
    });
    std::size_t fired = 0;
    while (!stop) fired += host.game().fire(GameFacts::OnlineJoinStarts);
    render.join();
    EXPECT_GT(fired, 0u);

    host.console().set("Halvane_Mode", "2");
    host.console().set("onGameJoin", "1");
    host.game().fire(GameFacts::OnlineJoinStarts);
    EXPECT_EQ(pluginsdk::foregroundWindow(), gameWindow.handle());
}
