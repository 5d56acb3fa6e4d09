/*
 * Fires game events at the hosted plugin and checks what it does to the game's window. Each test
 * sets switches and the mode, prepares the window, fires, and then compares the counters of the
 * fixture and the window in front. Together the tests pin an order: the event's switch and the
 * mode first, the online question for Kickoff alone, then the look-up, a second reading of the
 * mode, and the action. Two of the suites follow single look-ups and skip where the desktop cannot
 * show them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/hosted_halvane.h"
#include "support/named_case.h"

namespace {

// Open leaves the rig's window as it is, Absent closes it, and Renamed closes it and opens one
// under another title, which the look-up must not accept.
enum class Window { Open, Absent, Renamed };

// A row names what differs from a plugin with every switch off, in mode 0, offline, with the game's
// window open, that asks and does nothing.
struct ReactionCase {
    // Set by every row; the other fields are named only where they differ from their defaults.
    const char* event = nullptr;
    // the three switches
    bool kickoff = false;
    bool join = false;
    bool start = false;
    int mode = 0;
    bool online = false;
    Window window = Window::Open;
    // expected
    int onlineAsked = 0;
    // Compared only where the desktop makes look-ups visible.
    int lookups = 0;
    // Mode 1 sends one message and leaves the front alone; mode 2 brings the window to the front
    // and sends none. No row expects both.
    int focusMessages = 0;
    bool inFront = false;
};

const char* const Kickoff = GameFacts::KickoffCountdownBegins;
const char* const Join = GameFacts::OnlineJoinStarts;
const char* const Start = GameFacts::TeamBeginsPlay;

// Rows with a switch off turn the other two on, which shows that an event heeds its own switch
// alone. KickoffOffline asks once and stops before the look-up, while JoinOnlySoundOffline asks
// nothing and goes on to its message. Modes such as 5 and -1 pass the test for zero, so they cost
// one look-up and then do nothing.
const NamedCase<ReactionCase> reactionCases[] = {
    {"KickoffSwitchOff",
     {.event = Kickoff, .join = true, .start = true, .mode = 2, .online = true}},
    {"KickoffModeZeroAsksNothing",
     {.event = Kickoff, .kickoff = true, .join = true, .start = true, .online = true}},
    {"KickoffOffline", {.event = Kickoff, .kickoff = true, .mode = 2, .onlineAsked = 1}},
    {"KickoffOnlySound",
     {.event = Kickoff,
      .kickoff = true,
      .mode = 1,
      .online = true,
      .onlineAsked = 1,
      .lookups = 1,
      .focusMessages = 1}},
    {"KickoffSetFocus",
     {.event = Kickoff,
      .kickoff = true,
      .mode = 2,
      .online = true,
      .onlineAsked = 1,
      .lookups = 1,
      .inFront = true}},
    {"KickoffUnknownMode",
     {.event = Kickoff,
      .kickoff = true,
      .mode = 5,
      .online = true,
      .onlineAsked = 1,
      .lookups = 1}},
    {"KickoffModeMinusOne",
     {.event = Kickoff,
      .kickoff = true,
      .mode = -1,
      .online = true,
      .onlineAsked = 1,
      .lookups = 1}},
    {"KickoffNoWindow",
     {.event = Kickoff,
      .kickoff = true,
      .mode = 1,
      .online = true,
      .window = Window::Absent,
      .onlineAsked = 1,
      .lookups = 1}},
    {"KickoffOfflineModeZero", {.event = Kickoff, .kickoff = true}},
    {"JoinSwitchOff", {.event = Join, .kickoff = true, .start = true, .mode = 2, .online = true}},
    {"JoinModeZero", {.event = Join, .join = true, .online = true}},
    {"JoinOnlySoundOffline",
     {.event = Join, .join = true, .mode = 1, .lookups = 1, .focusMessages = 1}},
    {"JoinSetFocus", {.event = Join, .join = true, .mode = 2, .lookups = 1, .inFront = true}},
    {"JoinModeThree", {.event = Join, .join = true, .mode = 3, .lookups = 1}},
    {"JoinModeMinusOne", {.event = Join, .join = true, .mode = -1, .online = true, .lookups = 1}},
    {"JoinNoWindow",
     {.event = Join, .join = true, .mode = 2, .window = Window::Absent, .lookups = 1}},
    {"JoinWindowUnderAnotherTitle",
     {.event = Join, .join = true, .mode = 2, .window = Window::Renamed, .lookups = 1}},
    {"StartSwitchOff", {.event = Start, .kickoff = true, .join = true, .mode = 1, .online = true}},
    {"StartOnlySound",
     {.event = Start, .start = true, .mode = 1, .lookups = 1, .focusMessages = 1}},
    {"StartSetFocus",
     {.event = Start, .start = true, .mode = 2, .online = true, .lookups = 1, .inFront = true}},
    {"StartModeMinusOne", {.event = Start, .start = true, .mode = -1, .lookups = 1}},
    {"StartModeThree", {.event = Start, .start = true, .mode = 3, .online = true, .lookups = 1}},
    {"StartModeZero", {.event = Start, .start = true, .online = true}},
    {"StartWindowUnderAnotherTitle",
     {.event = Start, .start = true, .mode = 1, .window = Window::Renamed, .lookups = 1}},
};

// The host, rig and counters come from HostedHalvane; the row comes from WithParamInterface.
class EventReactions : public HostedHalvane,
                       public ::testing::WithParamInterface<NamedCase<ReactionCase>> {};

}  // namespace

TEST_P(EventReactions, ActOnTheGameWindowAsTheSettingsSay) {
    const ReactionCase& c = GetParam().row;
    set("onKickOff", c.kickoff);
    set("onGameJoin", c.join);
    set("onGameStart", c.start);
    set("Halvane_Mode", c.mode);
    host.game().setOnline(c.online);
    // Renamed closes the window too, because one with the right title would still be found.
    if (c.window != Window::Open) rig.closeGameWindow();
    if (c.window == Window::Renamed) rig.openGameWindow("Rocket League");

    fire(c.event);

    EXPECT_EQ(seen().onlineAsked, c.onlineAsked);
    if (lookupsVisible) {
        EXPECT_EQ(seen().lookups, c.lookups);
        // A look-up by any other title would be counted just the same, so the titles are checked
        // as well.
        for (const auto& title : lookedUp) EXPECT_EQ(title, GameFacts::MainWindowTitle);
    }
    EXPECT_EQ(seen().focusMessages, c.focusMessages);
    EXPECT_EQ(rig.gameWindowInFront(), c.inFront);
    // Without this, a row that leaves neither window in front would pass.
    if (!c.inFront) {
        EXPECT_TRUE(rig.hostWindowInFront());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EventReactions, ::testing::ValuesIn(reactionCases), CaseName());

TEST_F(HostedHalvane, NothingHappensBeforeTheHostReportsAnyValue) {
    host.game().setOnline(true);
    // No set call comes first, so the plugin has only its own starting values. They must act as if
    // everything were off, even online, for all three events.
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
    // Nothing remembers the first firing: two events give two messages.
    EXPECT_EQ(seen().focusMessages, 2);
}

TEST_F(HostedHalvane, TheEventsTextHasNoInfluence) {
    set("onGameStart", 1);
    set("Halvane_Mode", 1);
    // An empty text, an ordinary one, 65536 letters, and three bytes that begin with a zero. The
    // last is built with its length, since a string literal read as a C string would end at that
    // zero.
    const std::string texts[] = {"", "Function TAGame.Team_TA.PostBeginPlay",
                                 std::string(1 << 16, 'x'), std::string("\0\xff\x01", 3)};
    for (const auto& text : texts) host.game().fire(Start, text);
    // One message for each of the four texts.
    EXPECT_EQ(seen().focusMessages, 4);
}

TEST_F(HostedHalvane, TheModeReadAtTheDecisionWins) {
    set("onKickOff", 1);
    set("Halvane_Mode", 2);
    host.game().setOnline(true);
    // The mode changes after the handler has tested it, while it asks whether the game is online.
    host.game().onOnlineAsked([this](bool) { host.console().set("Halvane_Mode", "0"); });
    fire(Kickoff);
    // The handler tested mode 2, and the question then made it 0: acting on the tested value would
    // bring the window to the front.
    EXPECT_FALSE(rig.gameWindowInFront());
    EXPECT_EQ(seen().focusMessages, 0);

    // The first hook left the mode at 0, with which the handler would stop before it asks
    // anything.
    host.console().set("Halvane_Mode", "2");
    host.game().onOnlineAsked([this](bool) { host.console().set("Halvane_Mode", "1"); });
    fire(Kickoff);
    EXPECT_FALSE(rig.gameWindowInFront());
    // The message belongs to the second firing, where 2 became 1; the first one sent none.
    EXPECT_EQ(seen().focusMessages, 1);
}

namespace {

// The mode the handler tested, changed by another thread while the window is looked up.
struct LateChangeCase {
    const char* event;
    // Not zero in any row, or the handler would stop before the look-up.
    int modeTested;
    int modeDuringLookup;
    // expected
    int focusMessages;
    bool inFront;
};

// Each row expects what modeDuringLookup alone would give: 0 and 3 do nothing, 1 sends the
// message, 2 brings the window to the front. The tested mode decides only that the look-up takes
// place.
const NamedCase<LateChangeCase> lateChangeCases[] = {
    {"KickoffSetFocusThenDisabled",
     {.event = Kickoff,
      .modeTested = 2,
      .modeDuringLookup = 0,
      .focusMessages = 0,
      .inFront = false}},
    {"KickoffSetFocusThenOnlySound",
     {.event = Kickoff,
      .modeTested = 2,
      .modeDuringLookup = 1,
      .focusMessages = 1,
      .inFront = false}},
    {"KickoffOnlySoundThenSetFocus",
     {.event = Kickoff,
      .modeTested = 1,
      .modeDuringLookup = 2,
      .focusMessages = 0,
      .inFront = true}},
    {"JoinSetFocusThenDisabled",
     {.event = Join, .modeTested = 2, .modeDuringLookup = 0, .focusMessages = 0, .inFront = false}},
    {"JoinOnlySoundThenSetFocus",
     {.event = Join, .modeTested = 1, .modeDuringLookup = 2, .focusMessages = 0, .inFront = true}},
    {"StartSetFocusThenOnlySound",
     {.event = Start,
      .modeTested = 2,
      .modeDuringLookup = 1,
      .focusMessages = 1,
      .inFront = false}},
    {"StartOnlySoundThenUnknown",
     {.event = Start,
      .modeTested = 1,
      .modeDuringLookup = 3,
      .focusMessages = 0,
      .inFront = false}},
};

// Gives each row a hosted plugin of its own, so a mode changed late does not reach the next row.
class LateModeChanges : public HostedHalvane,
                        public ::testing::WithParamInterface<NamedCase<LateChangeCase>> {};

// Both modes used, 1 and 2, would act on a window that was found, so doing nothing can come only
// from the failed look-up.
struct NoWindowCase {
    const char* event;
    int mode;
    Window window;
};

const NamedCase<NoWindowCase> noWindowCases[] = {
    {"KickoffOnlySoundAbsent", {.event = Kickoff, .mode = 1, .window = Window::Absent}},
    {"KickoffSetFocusRenamed", {.event = Kickoff, .mode = 2, .window = Window::Renamed}},
    {"JoinOnlySoundRenamed", {.event = Join, .mode = 1, .window = Window::Renamed}},
    {"JoinSetFocusAbsent", {.event = Join, .mode = 2, .window = Window::Absent}},
    {"StartOnlySoundAbsent", {.event = Start, .mode = 1, .window = Window::Absent}},
    {"StartSetFocusRenamed", {.event = Start, .mode = 2, .window = Window::Renamed}},
};

class NoGameWindow : public HostedHalvane,
                     public ::testing::WithParamInterface<NamedCase<NoWindowCase>> {};

}  // namespace

// The second reading of the mode comes after the look-up: a change made while the window system
// looks the window up decides.
TEST_P(LateModeChanges, TheModeReadAfterTheLookUpDecides) {
    if (!lookupsVisible) GTEST_SKIP() << "only the stand-in desktop shows the look-up";
    const LateChangeCase& c = GetParam().row;
    set("onKickOff", 1);
    set("onGameJoin", 1);
    set("onGameStart", 1);
    set("Halvane_Mode", c.modeTested);
    // Kickoff rows go no further than the question when offline, so this is needed to reach the
    // look-up.
    host.game().setOnline(true);
    // The callback runs within the look-up, between the handler's two readings of the mode, so the
    // change comes at the same point on every run without a second thread. storeUnbounded stores
    // the row's mode whatever the bounds are.
    pluginsdk::WindowSystemSubscription changeDuringLookup{
        {[this, &c](const char*, bool) {
             host.console().storeUnbounded("Halvane_Mode", std::to_string(c.modeDuringLookup));
         },
         {},
         {}}};

    fire(c.event);

    // A changed mode must not lead to a second look-up.
    EXPECT_EQ(seen().lookups, 1);
    EXPECT_EQ(seen().focusMessages, c.focusMessages);
    EXPECT_EQ(rig.gameWindowInFront(), c.inFront);
}

INSTANTIATE_TEST_SUITE_P(Cases, LateModeChanges, ::testing::ValuesIn(lateChangeCases), CaseName());

// A look-up that finds nothing ends the action: no message and no foreground change is asked for,
// not even for an empty handle.
TEST_P(NoGameWindow, NothingFollowsALookUpThatFindsNothing) {
    if (!lookupsVisible) GTEST_SKIP() << "only the stand-in desktop shows every call";
    const NoWindowCase& c = GetParam().row;
    set("onKickOff", 1);
    set("onGameJoin", 1);
    set("onGameStart", 1);
    set("Halvane_Mode", c.mode);
    host.game().setOnline(true);
    rig.closeGameWindow();
    if (c.window == Window::Renamed) rig.openGameWindow("Rocket League");
    std::vector<std::string> calls;
    // All callbacks append to one list, so it keeps the order of calls across kinds. The last one
    // notes the other calls by name, so that they cannot pass unseen.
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

    // Comparing the whole list shows two things at once: the look-up took place and failed, and no
    // call followed it.
    EXPECT_EQ(calls, std::vector<std::string>{std::string("FindWindowA ") +
                                              GameFacts::MainWindowTitle + " not found"});
    // The fixture's own counters must agree with the list; neither can be negative, so a sum of 0
    // means that both are 0.
    EXPECT_EQ(seen().focusMessages + seen().otherMessages, 0);
    EXPECT_TRUE(rig.hostWindowInFront());
}

INSTANTIATE_TEST_SUITE_P(Cases, NoGameWindow, ::testing::ValuesIn(noWindowCases), CaseName());
