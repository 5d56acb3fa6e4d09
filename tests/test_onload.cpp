/*
 * Loads the plugin module into a new host for each test and checks what the load did there: which
 * variables and hooks the host received, in which order and with which arguments. Two listeners
 * turn registrations and hooks into lines of one shared list, so a single comparison covers order
 * and number. The later tests send the unload notification alone, or unload and load again, and
 * look at what stays behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin_shape.h"
#include "support/module_files.h"
#include "support/plugin_names.h"
#include "pluginsdk/game_facts.h"
#include "pluginsdk/host/plugin_host.h"

namespace {

// Every registration and hook, in the order the host received them.
class OnLoad : public ::testing::Test {
protected:
    // The listeners go on before the load, because the plugin registers and hooks during it;
    // attached afterwards they would miss these steps.
    OnLoad() {
        host.console().onRegistered([this](const pluginsdk::VariableInfo& info) {
            steps.push_back("register " + info.name);
        });
        host.game().onHooked([this](const std::string& name) { steps.push_back("hook " + name); });
        host.load(halvaneModulePath());
    }

    pluginsdk::PluginHost host;
    std::vector<std::string> steps;
};

struct Registration {
    const char* name;
    const char* description;
    float max;
};

}  // namespace

TEST_F(OnLoad, RegistersTheFourVariablesThenHooksTheThreeEvents) {
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "register Halvane_Mode",
                         "register onKickOff",
                         "register onGameJoin",
                         "register onGameStart",
                         std::string("hook ") + GameFacts::KickoffCountdownBegins,
                         std::string("hook ") + GameFacts::OnlineJoinStarts,
                         std::string("hook ") + GameFacts::TeamBeginsPlay,
                     }));
}

TEST_F(OnLoad, PassesTheNineArgumentsOfEachRegistrationAndOneCallbackEach) {
    const Registration expected[] = {
        {"Halvane_Mode", "0 = disabled, 1 = only sound, 2 = set focus to RL", 2.0f},
        {"onKickOff", "Focus on KickOff", 1.0f},
        {"onGameJoin", "Focus on GameJoin", 1.0f},
        {"onGameStart", "Focus on GameStart", 1.0f},
    };
    auto variables = host.console().list();
    // This has to stop the test, as the loop indexes `expected` by the number of variables: a
    // fifth one would read past the four rows.
    ASSERT_EQ(variables.size(), std::size(expected));
    for (std::size_t i = 0; i < variables.size(); ++i) {
        const auto& variable = variables[i];
        SCOPED_TRACE(variable.name);
        EXPECT_EQ(variable.name, expected[i].name);
        EXPECT_EQ(variable.defaultValue, "0");
        EXPECT_EQ(variable.description, expected[i].description);
        EXPECT_FALSE(variable.searchable);
        EXPECT_TRUE(variable.hasMin);
        EXPECT_EQ(variable.min, 0.0f);
        EXPECT_TRUE(variable.hasMax);
        EXPECT_EQ(variable.max, expected[i].max);
        EXPECT_TRUE(variable.saveToConfig);
        EXPECT_EQ(variable.value, "0");
        EXPECT_EQ(variable.callbackCount, 1u);
    }
}

TEST_F(OnLoad, UnloadNotificationLeavesVariablesCallbacksAndHooksInPlace) {
    // Only the notification is sent, without host.unload(), which shows that the plugin itself
    // takes nothing back; the reload test below shows the host doing so.
    host.plugin()->onUnload();
    EXPECT_EQ(namesOf(host.console().list()), plugin_shape::variableNames());
    for (const auto& variable : host.console().list()) EXPECT_EQ(variable.callbackCount, 1u);
    EXPECT_EQ(host.game().hookedEvents(), plugin_shape::eventNames());
}

TEST_F(OnLoad, ReloadFindsTheVariablesWithTheirValuesAndAttachesFreshCallbacks) {
    // "2" differs from the default "0", so a reload that reset the value would show.
    ASSERT_EQ(host.console().set("Halvane_Mode", "2"), pluginsdk::SetResult::Stored);
    host.unload();
    for (const auto& variable : host.console().list()) EXPECT_EQ(variable.callbackCount, 0u);
    EXPECT_TRUE(host.game().hookedEvents().empty());

    // Without this the steps of the fixture's own load would stand before those of the second one.
    steps.clear();
    host.load(halvaneModulePath());
    EXPECT_EQ(host.console().find("Halvane_Mode")->value, "2");
    EXPECT_EQ(namesOf(host.console().list()), plugin_shape::variableNames());
    for (const auto& variable : host.console().list()) EXPECT_EQ(variable.callbackCount, 1u);
    EXPECT_EQ(host.game().hookedEvents(), plugin_shape::eventNames());
    // A name that exists is no new registration.
    std::vector<std::string> hooks;
    for (const std::string& event : plugin_shape::eventNames()) hooks.push_back("hook " + event);
    EXPECT_EQ(steps, hooks);
}
