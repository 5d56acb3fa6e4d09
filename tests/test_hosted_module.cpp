// The hosted-module rig: which effects it counts, for which rig, and from which threads.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "expected_page.h"
#include "pluginsdk/host/hosted_module.h"
#include "pluginsdk/host/settings_host.h"
#include "support/module_files.h"
#include "support/named_case.h"

using pluginsdk::Effects;
using pluginsdk::HostedModule;

namespace pluginsdk {
// Has to be in the namespace of Effects, where GoogleTest finds it by the argument's type. Without
// it, a failed comparison would print raw bytes.
void PrintTo(const Effects& effects, std::ostream* out) {
    *out << effects.describe();
}
}  // namespace pluginsdk

namespace {

constexpr char GameTitle[] = "Rig test game";
constexpr UINT ApplicationMessage = 0x8000;  // WM_APP: no window system sends it on its own

// Takes a pointer to the counter to set, so one(&Effects::lookups) is a count of one lookup and
// nothing else.
Effects one(int Effects::*effect) {
    Effects effects;
    effects.*effect = 1;
    return effects;
}

// Adds counter by counter. A counter left out here would keep the left side's value, and sums
// would lose the right side's share without any error.
Effects operator+(Effects left, const Effects& right) {
    left.onlineAsked += right.onlineAsked;
    left.lookups += right.lookups;
    left.focusMessages += right.focusMessages;
    left.otherMessages += right.otherMessages;
    left.foregroundChanges += right.foregroundChanges;
    return left;
}

// Where the window system hides lookups and foreground changes and sends windows messages of its
// own (Windows), only the rest of the count can be compared.
void expectSeen(const Effects& seen, const Effects& expected) {
    // A rig that observes the window system must match in every counter.
    if (HostedModule::observesWindowSystem()) {
        EXPECT_EQ(seen, expected);
        return;
    }
    EXPECT_EQ(seen.onlineAsked, expected.onlineAsked) << seen.describe();
    EXPECT_EQ(seen.focusMessages, expected.focusMessages) << seen.describe();
    // A lower bound, as the system's own messages to the window are counted here too. The two
    // counters checked after it must stay at zero, because such a rig can't see those effects.
    EXPECT_GE(seen.otherMessages, expected.otherMessages) << seen.describe();
    EXPECT_EQ(seen.lookups, 0) << seen.describe();
    EXPECT_EQ(seen.foregroundChanges, 0) << seen.describe();
}

// The answer is dropped; the tests need only the question to be asked, through a new wrapper each
// time.
void askOnline(HostedModule& rig) {
    rig.host().game().makeGameWrapper()->IsInOnlineGame();
}

// A rig with its game's window open and no module loaded: the test itself calls the host and the
// window system, as a plugin would. The listener keeps a second count.
class Rig : public ::testing::Test {
public:
    // Opening the window and looking it up are effects as well, so the constructor ends by
    // clearing the counts. Each test then starts from zero.
    Rig() : rig("", options()) {
        rig.openGameWindow(GameTitle);
        game = FindWindowA(nullptr, GameTitle);
        forget();
    }

    // Clears the rig's count and the listener's together. Clearing one alone would break the tests
    // that compare the two.
    void forget() {
        rig.takeEffects();
        told = {};
        details.clear();
    }

    // Declared before the rig because the listener's functions write to these two members: they
    // must exist before the rig is built and until it is gone.
    Effects told;
    std::vector<std::string> details;
    HostedModule rig;
    HWND game = nullptr;

private:
    // Runs while the rig member is being initialised. The functions it returns hold this fixture's
    // address, so the fixture must stay where it is.
    HostedModule::Options options() {
        HostedModule::Options options;
        options.hostWindowTitle = "Rig test host";
        options.listener.onlineAsked = [this](bool answer) {
            ++told.onlineAsked;
            details.push_back(answer ? "online" : "offline");
        };
        options.listener.lookup = [this](const char* title, bool found) {
            ++told.lookups;
            details.push_back(std::string(title) + (found ? " found" : " missing"));
        };
        options.listener.focusMessage = [this] { ++told.focusMessages; };
        options.listener.otherMessage = [this](UINT message, WPARAM, LPARAM) {
            ++told.otherMessages;
            // Only the test's own message is written down. Those the window system sends by itself
            // are counted, but would make the list of details unpredictable.
            if (message == ApplicationMessage) details.push_back("application message");
        };
        options.listener.foregroundChange = [this] { ++told.foregroundChanges; };
        return options;
    }
};

struct EffectCase {
    std::function<void(Rig& test)> act;
    Effects expected;
};

// Adds just the parameter interface to Rig. TestWithParam would bring in a second ::testing::Test
// base beside the one Rig already has.
class EachEffect : public Rig, public ::testing::WithParamInterface<NamedCase<EffectCase>> {};

// Each row makes one effect, or one that must not count. WM_SETFOCUS counts as a focus message
// only with both parameters zero; with either one set to 1 it counts among the other messages.
const NamedCase<EffectCase> effectCases[] = {
    {"AnOnlineQuestion",
     {.act = [](Rig& t) { askOnline(t.rig); }, .expected = one(&Effects::onlineAsked)}},
    {"ALookupThatFinds",
     {.act = [](Rig&) { FindWindowA(nullptr, GameTitle); }, .expected = one(&Effects::lookups)}},
    {"ALookupThatFindsNothing",
     {.act = [](Rig&) { FindWindowA(nullptr, "No such window"); },
      .expected = one(&Effects::lookups)}},
    {"ABareFocusMessage",
     {.act = [](Rig& t) { SendMessageW(t.game, WM_SETFOCUS, 0, 0); },
      .expected = one(&Effects::focusMessages)}},
    {"AFocusMessageNamingTheWindowThatLostIt",
     {.act = [](Rig& t) { SendMessageW(t.game, WM_SETFOCUS, 1, 0); },
      .expected = one(&Effects::otherMessages)}},
    {"AFocusMessageWithAnLParam",
     {.act = [](Rig& t) { SendMessageW(t.game, WM_SETFOCUS, 0, 1); },
      .expected = one(&Effects::otherMessages)}},
    {"AnotherMessage",
     {.act = [](Rig& t) { SendMessageW(t.game, ApplicationMessage, 0, 0); },
      .expected = one(&Effects::otherMessages)}},
    {"TheGameWindowToTheFront",
     {.act = [](Rig& t) { SetForegroundWindow(t.game); },
      .expected = one(&Effects::foregroundChanges)}},
    {"TheHostWindowBroughtBackByTheRig",
     {.act =
          [](Rig& t) {
              // The game's window goes to the front first, so that bringing the host's window back
              // is a real change. That first change is then forgotten, and the rig's own move must
              // add nothing.
              SetForegroundWindow(t.game);
              t.forget();
              t.rig.bringHostWindowToFront();
          },
      .expected = {}}},
    {"AnotherWindowToTheFront",
     {.act =
          [](Rig&) {
              // Lives until the end of this function, so the window still exists when it is
              // brought to the front.
              pluginsdk::TopLevelWindow other("Not the rig's", {});
              SetForegroundWindow(other.handle());
          },
      .expected = {}}},
    {"AMessageToAnotherWindow",
     {.act =
          [](Rig&) {
              // The same message that counts when sent to the game's window: the receiving window
              // decides.
              pluginsdk::TopLevelWindow other("Not the rig's", {});
              SendMessageW(other.handle(), WM_SETFOCUS, 0, 0);
          },
      .expected = {}}},
    {"AMessageAfterTheGameWindowClosed",
     {.act =
          [](Rig& t) {
              // The fixture still holds the closed window's old handle. Forgetting after the close
              // drops whatever closing it caused, which leaves just the late message to be judged.
              t.rig.closeGameWindow();
              t.forget();
              SendMessageW(t.game, WM_SETFOCUS, 0, 0);
          },
      .expected = {}}},
};

}  // namespace

// The order matters: effects() reads the count and leaves it, so it can be compared with the
// listener's first. takeEffects() must then return the same count and reset it to zero.
TEST_P(EachEffect, IsCountedOnceAndToldToTheListener) {
    GetParam().row.act(*this);
    const Effects seen = rig.effects();
    expectSeen(seen, GetParam().row.expected);
    EXPECT_EQ(told, seen);
    EXPECT_EQ(rig.takeEffects(), seen);
    EXPECT_EQ(rig.effects(), Effects{});
}

INSTANTIATE_TEST_SUITE_P(Cases, EachEffect, ::testing::ValuesIn(effectCases), CaseName());

TEST_F(Rig, TheListenerHearsTheAnswerTheTitleAndTheMessage) {
    rig.host().game().setOnline(true);
    askOnline(rig);
    FindWindowA(nullptr, GameTitle);
    FindWindowA(nullptr, "No such window");
    SendMessageW(game, ApplicationMessage, 0, 0);
    if (HostedModule::observesWindowSystem()) {
        // The details are in the order of the calls. Without a view of the window system the two
        // lookups are missing, and the answer and the message remain.
        EXPECT_EQ(details,
                  (std::vector<std::string>{"online", "Rig test game found",
                                            "No such window missing", "application message"}));
    } else {
        EXPECT_EQ(details, (std::vector<std::string>{"online", "application message"}));
    }
}

TEST_F(Rig, AReopenedGameWindowTakesTheNewTitleBehindTheHostsWindow) {
    // Puts the game in front before it is reopened; otherwise finding the host's window in front
    // afterwards would prove nothing.
    SetForegroundWindow(game);
    ASSERT_TRUE(rig.gameWindowInFront());
    rig.openGameWindow("Renamed game");
    EXPECT_TRUE(rig.hostWindowInFront());
    EXPECT_FALSE(rig.gameWindowInFront());
    EXPECT_EQ(FindWindowA(nullptr, GameTitle), nullptr);
    // Reopening gives a new window, so its handle is looked up again by the new title.
    HWND renamed = FindWindowA(nullptr, "Renamed game");
    ASSERT_NE(renamed, nullptr);
    // Drops the lookups and window changes made so far, so that the last check sees just the
    // message and the change that follow.
    forget();

    SendMessageW(renamed, WM_SETFOCUS, 0, 0);
    SetForegroundWindow(renamed);
    EXPECT_TRUE(rig.gameWindowInFront());
    expectSeen(rig.takeEffects(), one(&Effects::focusMessages) + one(&Effects::foregroundChanges));
}

TEST(HostedModule, TwoRigsAliveAtOnceEachCountTheirOwnEffects) {
    HostedModule first("", {});
    first.openGameWindow("First game");
    // Held by pointer so that it can be ended in the middle of the test while the first rig lives
    // on.
    auto second = std::make_unique<HostedModule>("", HostedModule::Options{});
    second->openGameWindow("Second game");
    HWND firstGame = FindWindowA(nullptr, "First game");
    HWND secondGame = FindWindowA(nullptr, "Second game");
    // The two lookups above counted for both rigs, so both are cleared.
    first.takeEffects();
    second->takeEffects();

    SendMessageW(firstGame, WM_SETFOCUS, 0, 0);
    askOnline(*second);
    SetForegroundWindow(secondGame);
    // A rig moving its own host window is no effect, so this adds nothing to either count.
    first.bringHostWindowToFront();
    FindWindowA(nullptr, "First game");  // a lookup is everyone's
    expectSeen(first.takeEffects(), one(&Effects::focusMessages) + one(&Effects::lookups));
    expectSeen(
        second->takeEffects(),
        one(&Effects::onlineAsked) + one(&Effects::foregroundChanges) + one(&Effects::lookups));

    // The second rig ends; the first goes on counting.
    second.reset();
    // Checks that ending one rig doesn't take away what the other needs to observe lookups and
    // window changes.
    FindWindowA(nullptr, "First game");
    SetForegroundWindow(firstGame);
    expectSeen(first.takeEffects(), one(&Effects::lookups) + one(&Effects::foregroundChanges));
}

// Four threads make 2000 rounds each, so each kind of effect must add up to 8000. Effects are
// taken while the threads are still counting: one that falls between two takes must be in exactly
// one of them.
TEST(HostedModule, EffectsCountedOnManyThreadsAreEachTakenOnce) {
    constexpr int Threads = 4;
    constexpr int Rounds = 2000;
    HostedModule rig("", {});
    rig.openGameWindow(GameTitle);
    HWND game = FindWindowA(nullptr, GameTitle);
    // Drops the lookup just made for the handle, which would make the sum one too high.
    rig.takeEffects();

    std::vector<std::thread> workers;
    for (int i = 0; i < Threads; ++i) {
        workers.emplace_back([&rig, game] {
            // Each thread asks through a wrapper of its own; the game behind the wrappers is
            // shared.
            auto wrapper = rig.host().game().makeGameWrapper();
            for (int round = 0; round < Rounds; ++round) {
                wrapper->IsInOnlineGame();
                FindWindowA(nullptr, GameTitle);
#if !defined(_WIN32)
                // On Windows a window's messages are handled on the thread that opened it.
                SendMessageW(game, WM_SETFOCUS, 0, 0);
#endif
            }
            (void)game;
        });
    }
    Effects total;
    // A take that read the counters and cleared them in two separate steps would lose effects
    // counted in between, and the total would fall short. The extra read in each turn must not
    // change the count.
    for (int i = 0; i < 1000; ++i) {
        total = total + rig.takeEffects();
        (void)rig.effects();
    }
    for (std::thread& worker : workers) worker.join();
    // After the joins nothing more is counted, so this take collects the rest.
    total = total + rig.takeEffects();

    Effects expected;
    expected.onlineAsked = Threads * Rounds;
    if (HostedModule::observesWindowSystem()) {
        expected.lookups = Threads * Rounds;
        expected.focusMessages = Threads * Rounds;
    }
    EXPECT_EQ(total, expected);
}

TEST(HostedModule, ALoadedPluginsPageDrawsInTheSettingsWindow) {
    // Declared before the rig, which is given a plain pointer to it through the options, so it is
    // destroyed after the rig.
    pluginsdk::SettingsWindowHost window(expected_page::PageName);
    HostedModule::Options options;
    options.pageHost = &window;
    HostedModule rig(halvaneModulePath(), options);
    // The second turn shows that unloading leaves the window usable for a newly loaded page.
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE("load " + std::to_string(load));
        rig.load();
        ASSERT_NE(rig.host().settingsWindow(), nullptr);
        EXPECT_FALSE(window.frame(*rig.host().settingsWindow()).widgets.empty());
        rig.unload();
    }
}

// A missing module and a planned fault must arrive as different exception types, and they leave
// different states behind: no module is loaded after the first, while one still is after the
// second.
TEST(HostedModule, LoadErrorsPassOnAndTheFaultPlanReachesConsoleAndGame) {
    HostedModule missing(besideTests("no such module"));
    EXPECT_THROW(missing.load(), pluginsdk::ModuleError);
    EXPECT_FALSE(missing.host().loaded());

    auto faults = std::make_shared<pluginsdk::FaultPlan>();
    faults->failCall(pluginsdk::HostOperation::RegisterCvar, 1);
    faults->failCall(pluginsdk::HostOperation::IsInOnlineGame, 1);
    HostedModule::Options options;
    options.faults = faults;
    HostedModule rig(halvaneModulePath(), options);
    EXPECT_THROW(rig.load(), pluginsdk::HostFault);
    // The load threw during a registration, when the module was already in place. The host is
    // therefore still loaded, and its game can be asked next.
    EXPECT_TRUE(rig.host().loaded());
    EXPECT_THROW(askOnline(rig), pluginsdk::HostFault);
    // The question that failed isn't counted.
    EXPECT_EQ(rig.effects(), Effects{});
}
