#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/hosted_halvane.h"

namespace {

enum class Window { Open, Absent, Renamed };

struct ReactionCase {
    const char* name;
    const char* event;
    bool kickoff, join, start;  // the three switches
    int mode;
    bool online;
    Window window;
    // expected
    int onlineAsked;
    int lookups;
    int focusMessages;
    bool inFront;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ReactionCase& c, std::ostream* out) {
    *out << c.name;
}

const char* const Kickoff = GameFacts::KickoffCountdownBegins;
const char* const Join = GameFacts::OnlineJoinStarts;
const char* const Start = GameFacts::TeamBeginsPlay;

const ReactionCase reactionCases[] = {
    {"KickoffSwitchOff", Kickoff, false, true, true, 2, true, Window::Open, 0, 0, 0, false},
    {"KickoffModeZeroAsksNothing", Kickoff, true, true, true, 0, true, Window::Open, 0, 0, 0,
     false},
    {"KickoffOffline", Kickoff, true, false, false, 2, false, Window::Open, 1, 0, 0, false},
    {"KickoffOnlySound", Kickoff, true, false, false, 1, true, Window::Open, 1, 1, 1, false},
    {"KickoffSetFocus", Kickoff, true, false, false, 2, true, Window::Open, 1, 1, 0, true},
    {"KickoffUnknownMode", Kickoff, true, false, false, 5, true, Window::Open, 1, 1, 0, false},
    {"KickoffModeMinusOne", Kickoff, true, false, false, -1, true, Window::Open, 1, 1, 0, false},
    {"KickoffNoWindow", Kickoff, true, false, false, 1, true, Window::Absent, 1, 1, 0, false},
    {"KickoffOfflineModeZero", Kickoff, true, false, false, 0, false, Window::Open, 0, 0, 0, false},
    {"JoinSwitchOff", Join, true, false, true, 2, true, Window::Open, 0, 0, 0, false},
    {"JoinModeZero", Join, false, true, false, 0, true, Window::Open, 0, 0, 0, false},
    {"JoinOnlySoundOffline", Join, false, true, false, 1, false, Window::Open, 0, 1, 1, false},
    {"JoinSetFocus", Join, false, true, false, 2, false, Window::Open, 0, 1, 0, true},
    {"JoinModeThree", Join, false, true, false, 3, false, Window::Open, 0, 1, 0, false},
    {"JoinModeMinusOne", Join, false, true, false, -1, true, Window::Open, 0, 1, 0, false},
    {"JoinNoWindow", Join, false, true, false, 2, false, Window::Absent, 0, 1, 0, false},
    {"JoinWindowUnderAnotherTitle", Join, false, true, false, 2, false, Window::Renamed, 0, 1, 0,
     false},
    {"StartSwitchOff", Start, true, true, false, 1, true, Window::Open, 0, 0, 0, false},
    {"StartOnlySound", Start, false, false, true, 1, false, Window::Open, 0, 1, 1, false},
    {"StartSetFocus", Start, false, false, true, 2, true, Window::Open, 0, 1, 0, true},
    {"StartModeMinusOne", Start, false, false, true, -1, false, Window::Open, 0, 1, 0, false},
    {"StartModeThree", Start, false, false, true, 3, true, Window::Open, 0, 1, 0, false},
    {"StartModeZero", Start, false, false, true, 0, true, Window::Open, 0, 0, 0, false},
    {"StartWindowUnderAnotherTitle", Start, false, false, true, 1, false, Window::Renamed, 0, 1, 0,
     false},
};

class EventReactions : public HostedHalvane, public ::testing::WithParamInterface<ReactionCase> {};

std::string caseName(const ::testing::TestParamInfo<ReactionCase>& testCase) {
    return testCase.param.name;
}

}  // namespace

TEST_P(EventReactions, ActOnTheGameWindowAsTheSettingsSay) {
    const ReactionCase& c = GetParam();
    set("onKickOff", c.kickoff);
    set("onGameJoin", c.join);
    set("onGameStart", c.start);
    set("Halvane_Mode", c.mode);
    host.game().setOnline(c.online);
    if (c.window != Window::Open) rig.closeGameWindow();
    if (c.window == Window::Renamed) rig.openGameWindow("Rocket League");

    fire(c.event);

    EXPECT_EQ(seen().onlineAsked, c.onlineAsked);
    if (lookupsVisible) {
        EXPECT_EQ(seen().lookups, c.lookups);
        for (const auto& title : lookedUp) EXPECT_EQ(title, GameFacts::MainWindowTitle);
    }
    EXPECT_EQ(seen().focusMessages, c.focusMessages);
    EXPECT_EQ(rig.gameWindowInFront(), c.inFront);
    if (!c.inFront) {
        EXPECT_TRUE(rig.hostWindowInFront());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EventReactions, ::testing::ValuesIn(reactionCases), caseName);

TEST_F(HostedHalvane, NothingHappensBeforeTheHostReportsAnyValue) {
    host.game().setOnline(true);
    for (const char* event : {Kickoff, Join, Start}) fire(event);
    EXPECT_EQ(seen().onlineAsked, 0);
    EXPECT_EQ(seen().lookups, 0);
    EXPECT_TRUE(lookedUp.empty());
    EXPECT_EQ(seen().focusMessages, 0);
    EXPECT_FALSE(rig.gameWindowInFront());
}

TEST_F(HostedHalvane, EachFiringRepeatsTheAction) {
    set("onGameJoin", 1);
    set("Halvane_Mode", 1);
    fire(Join);
    fire(Join);
    EXPECT_EQ(seen().focusMessages, 2);
}

TEST_F(HostedHalvane, TheEventsTextHasNoInfluence) {
    set("onGameStart", 1);
    set("Halvane_Mode", 1);
    const std::string texts[] = {"", "Function TAGame.Team_TA.PostBeginPlay",
                                 std::string(1 << 16, 'x'), std::string("\0\xff\x01", 3)};
    for (const auto& text : texts) host.game().fire(Start, text);
    EXPECT_EQ(seen().focusMessages, 4);
}

TEST_F(HostedHalvane, TheModeReadAtTheDecisionWins) {
    set("onKickOff", 1);
    set("Halvane_Mode", 2);
    host.game().setOnline(true);
    // The mode changes after the handler has tested it, while it asks whether the game is online.
    host.game().onOnlineAsked([this](bool) { host.console().set("Halvane_Mode", "0"); });
    fire(Kickoff);
    EXPECT_FALSE(rig.gameWindowInFront());
    EXPECT_EQ(seen().focusMessages, 0);

    host.console().set("Halvane_Mode", "2");
    host.game().onOnlineAsked([this](bool) { host.console().set("Halvane_Mode", "1"); });
    fire(Kickoff);
    EXPECT_FALSE(rig.gameWindowInFront());
    EXPECT_EQ(seen().focusMessages, 1);
}
