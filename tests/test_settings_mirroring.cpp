/*
 * Sets console variables, fires game events and checks the plugin's reaction through focus
 * messages, window look-ups and the foreground window. Most tests use a fixture whose plugin is
 * already loaded; the last builds its own console, game and host, because its variables must exist
 * before the load.
 */
#include <gtest/gtest.h>

#include "support/hosted_halvane.h"

// The plugin decides from its copies of the variables; these tests watch the copies through what
// the plugin then does.

TEST_F(HostedHalvane, ASwitchChangeReachesOnlyItsOwnReaction) {
    set("Halvane_Mode", 1);
    set("onKickOff", 1);
    host.game().setOnline(true);
    // The switches for these two events were not set, so a copy written to the wrong switch would
    // show up here as a message.
    fire(GameFacts::OnlineJoinStarts);
    fire(GameFacts::TeamBeginsPlay);
    EXPECT_EQ(seen().focusMessages, 0);
    fire(GameFacts::KickoffCountdownBegins);
    EXPECT_EQ(seen().focusMessages, 1);

    set("onKickOff", 0);
    fire(GameFacts::KickoffCountdownBegins);
    // The count is cumulative: still 1 means the second countdown added nothing.
    EXPECT_EQ(seen().focusMessages, 1);
}

TEST_F(HostedHalvane, ValuesPastTheBoundsAreMirroredUnfiltered) {
    set("onGameStart", 1);
    for (int mode : {5, -1}) {
        set("Halvane_Mode", mode);
        fire(GameFacts::TeamBeginsPlay);
    }
    // Both count as "not disabled": the window is looked up each time, and nothing is done.
    if (lookupsVisible) {
        EXPECT_EQ(seen().lookups, 2);
    }
    EXPECT_EQ(seen().focusMessages, 0);
    EXPECT_FALSE(rig.gameWindowInFront());

    // Any nonzero switch counts as on: with 7 stored and mode 1, the join sends one message.
    ASSERT_EQ(host.console().storeUnbounded("onGameJoin", "7"), pluginsdk::SetResult::Stored);
    set("Halvane_Mode", 1);
    fire(GameFacts::OnlineJoinStarts);
    EXPECT_EQ(seen().focusMessages, 1);
}

TEST_F(HostedHalvane, AChangeThroughAnotherHandleReachesThePluginThroughItsCallback) {
    auto manager = host.console().makeManager();
    manager->getCvar("Halvane_Mode").setValue(2);
    manager->getCvar("onGameJoin").setValue(1);
    fire(GameFacts::OnlineJoinStarts);
    EXPECT_TRUE(rig.gameWindowInFront());
}

TEST(SettingsMirroring, ValuesHeldBeforeLoadReachThePluginOnlyWithTheNextChange) {
    auto console = pluginsdk::ConsoleVariables::create();
    auto game = pluginsdk::GameSession::create();
    auto earlier = console->makeManager();
    earlier->registerCvar("Halvane_Mode", "2");
    earlier->registerCvar("onGameJoin", "1");

    pluginsdk::PluginHost host(console, game);
    host.load(halvaneModulePath());
    pluginsdk::TopLevelWindow hostWindow("Halvane test host", {});
    hostWindow.bringToFront();
    pluginsdk::TopLevelWindow gameWindow(GameFacts::MainWindowTitle, {});

    // The console holds 2, yet the join below leaves the host window in front.
    EXPECT_EQ(console->find("Halvane_Mode")->value, "2");
    game->fire(GameFacts::OnlineJoinStarts);
    EXPECT_EQ(pluginsdk::foregroundWindow(), hostWindow.handle());

    // Storing the same values again is enough, since the store itself runs the callback that
    // updates the plugin's copy.
    console->set("Halvane_Mode", "2");
    console->set("onGameJoin", "1");
    game->fire(GameFacts::OnlineJoinStarts);
    EXPECT_EQ(pluginsdk::foregroundWindow(), gameWindow.handle());
}
