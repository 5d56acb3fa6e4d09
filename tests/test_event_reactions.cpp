#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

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

namespace {

// The mode the handler tested, changed by another thread while the window is looked up.
struct LateChangeCase {
    const char* name;
    const char* event;
    int modeTested;
    int modeDuringLookup;
    // expected
    int focusMessages;
    bool inFront;
};

void PrintTo(const LateChangeCase& c, std::ostream* out) {
    *out << c.name;
}

const LateChangeCase lateChangeCases[] = {
    {"KickoffSetFocusThenDisabled", Kickoff, 2, 0, 0, false},
    {"KickoffSetFocusThenOnlySound", Kickoff, 2, 1, 1, false},
    {"KickoffOnlySoundThenSetFocus", Kickoff, 1, 2, 0, true},
    {"JoinSetFocusThenDisabled", Join, 2, 0, 0, false},
    {"JoinOnlySoundThenSetFocus", Join, 1, 2, 0, true},
    {"StartSetFocusThenOnlySound", Start, 2, 1, 1, false},
    {"StartOnlySoundThenUnknown", Start, 1, 3, 0, false},
};

class LateModeChanges : public HostedHalvane,
                        public ::testing::WithParamInterface<LateChangeCase> {};

struct NoWindowCase {
    const char* name;
    const char* event;
    int mode;
    Window window;
};

void PrintTo(const NoWindowCase& c, std::ostream* out) {
    *out << c.name;
}

const NoWindowCase noWindowCases[] = {
    {"KickoffOnlySoundAbsent", Kickoff, 1, Window::Absent},
    {"KickoffSetFocusRenamed", Kickoff, 2, Window::Renamed},
    {"JoinOnlySoundRenamed", Join, 1, Window::Renamed},
    {"JoinSetFocusAbsent", Join, 2, Window::Absent},
    {"StartOnlySoundAbsent", Start, 1, Window::Absent},
    {"StartSetFocusRenamed", Start, 2, Window::Renamed},
};

class NoGameWindow : public HostedHalvane, public ::testing::WithParamInterface<NoWindowCase> {};

}  // namespace

// The second reading of the mode comes after the look-up: a change made while the window system
// looks the window up decides.
TEST_P(LateModeChanges, TheModeReadAfterTheLookUpDecides) {
    if (!lookupsVisible) GTEST_SKIP() << "only the stand-in desktop shows the look-up";
    const LateChangeCase& c = GetParam();
    set("onKickOff", 1);
    set("onGameJoin", 1);
    set("onGameStart", 1);
    set("Halvane_Mode", c.modeTested);
    host.game().setOnline(true);
    pluginsdk::WindowSystemSubscription changeDuringLookup{
        {[this, &c](const char*, bool) {
             host.console().storeUnbounded("Halvane_Mode", std::to_string(c.modeDuringLookup));
         },
         {},
         {}}};

    fire(c.event);

    EXPECT_EQ(seen().lookups, 1);
    EXPECT_EQ(seen().focusMessages, c.focusMessages);
    EXPECT_EQ(rig.gameWindowInFront(), c.inFront);
}

INSTANTIATE_TEST_SUITE_P(Cases, LateModeChanges, ::testing::ValuesIn(lateChangeCases),
                         [](const auto& test) { return std::string(test.param.name); });

// A look-up that finds nothing ends the action: no message and no foreground change is asked for,
// not even for an empty handle.
TEST_P(NoGameWindow, NothingFollowsALookUpThatFindsNothing) {
    if (!lookupsVisible) GTEST_SKIP() << "only the stand-in desktop shows every call";
    const NoWindowCase& c = GetParam();
    set("onKickOff", 1);
    set("onGameJoin", 1);
    set("onGameStart", 1);
    set("Halvane_Mode", c.mode);
    host.game().setOnline(true);
    rig.closeGameWindow();
    if (c.window == Window::Renamed) rig.openGameWindow("Rocket League");
    std::vector<std::string> calls;
    pluginsdk::WindowSystemSubscription everyCall{
        {[&](const char* title, bool found) {
             calls.push_back(std::string("FindWindowA ") + title +
                             (found ? " found" : " not found"));
         },
         [&](HWND, UINT message, WPARAM, LPARAM) {
             calls.push_back("SendMessageW " + std::to_string(message));
         },
         [&](HWND) { calls.push_back("SetForegroundWindow"); },
         [&](const char* call, HWND) { calls.push_back(call); }}};

    fire(c.event);

    EXPECT_EQ(calls, std::vector<std::string>{std::string("FindWindowA ") +
                                              GameFacts::MainWindowTitle + " not found"});
    EXPECT_EQ(seen().focusMessages + seen().otherMessages, 0);
    EXPECT_TRUE(rig.hostWindowInFront());
}

INSTANTIATE_TEST_SUITE_P(Cases, NoGameWindow, ::testing::ValuesIn(noWindowCases),
                         [](const auto& test) { return std::string(test.param.name); });
