// The stand-in desktop that replaces the Windows user interface on other systems.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "pluginsdk/host/desktop.h"

namespace {

// Opens windows through pluginsdk::TopLevelWindow, calls FindWindowA, SetForegroundWindow and
// SendMessageW on them, and checks both the results and what observers are told. The fixture's
// subscription turns reports into lines of text in seen, so a test can compare calls and their
// order as plain strings. seen is declared before subscription, so it outlives the callbacks that
// append to it. The later tests make their own subscriptions to cover several at once, calls made
// from inside an observer, and ending one while its observer runs.
class StandInDesktop : public ::testing::Test {
protected:
    std::vector<std::string> seen;
    pluginsdk::WindowSystemSubscription subscription{
        {[this](const char* title, bool found) {
             seen.push_back("lookup " + std::string(title) + (found ? " found" : " missing"));
         },
         [this](HWND, UINT message, WPARAM, LPARAM) {
             seen.push_back("message " + std::to_string(message));
         },
         [this](HWND) { seen.push_back("foreground"); },
         [this](const char* call, HWND window) {
             seen.push_back(std::string("refused ") + call + (window ? "" : " null"));
         }}};
};

}  // namespace

TEST_F(StandInDesktop, FindsATopLevelWindowByItsExactTitle) {
    pluginsdk::TopLevelWindow first("Game Window", {});
    pluginsdk::TopLevelWindow second("Game Window", {});
    EXPECT_EQ(FindWindowA(nullptr, "Game Window"), first.handle());
    // The class name does not narrow the search, and of two equal titles the window opened first
    // wins.
    EXPECT_EQ(FindWindowA("any class", "Game Window"), first.handle());
    // Other case, a prefix, a trailing space and an empty title must all miss.
    for (const char* other : {"game window", "Game", "Game Window ", ""}) {
        EXPECT_EQ(FindWindowA(nullptr, other), nullptr) << other;
    }
    EXPECT_EQ(FindWindowA(nullptr, nullptr), nullptr);
    EXPECT_EQ(seen.front(), "lookup Game Window found");
    // Entries 0 and 1 are the two hits above, so entry 2 is the loop's first miss.
    EXPECT_EQ(seen[2], "lookup game window missing");
}

TEST_F(StandInDesktop, AClosedWindowIsNoLongerFound) {
    HWND handle = nullptr;
    {
        pluginsdk::TopLevelWindow window("Short-lived", {});
        handle = window.handle();
        // Put in front first, so that closing the window has a foreground to clear.
        window.bringToFront();
    }
    EXPECT_EQ(FindWindowA(nullptr, "Short-lived"), nullptr);
    EXPECT_EQ(pluginsdk::foregroundWindow(), nullptr);
    // Drops the foreground and lookup lines, leaving only the refusals to compare.
    seen.clear();
    // The handle is stale but not null, so its refusals carry no " null" suffix.
    EXPECT_EQ(SetForegroundWindow(handle), 0);
    EXPECT_EQ(SendMessageW(handle, WM_SETFOCUS, 0, 0), 0);
    EXPECT_EQ(SendMessageW(nullptr, WM_SETFOCUS, 0, 0), 0);
    EXPECT_EQ(SetForegroundWindow(nullptr), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"refused SetForegroundWindow", "refused SendMessageW",
                                              "refused SendMessageW null",
                                              "refused SetForegroundWindow null"}));
}

TEST_F(StandInDesktop, SendMessageReturnsOnceTheHandlerHasRun) {
    std::vector<std::string> handled;
    pluginsdk::TopLevelWindow window("Target", [&](UINT message, WPARAM wParam, LPARAM lParam) {
        handled.push_back(std::to_string(message) + " " + std::to_string(wParam) + " " +
                          std::to_string(lParam));
    });
    SendMessageW(window.handle(), WM_SETFOCUS, 0, 0);
    // WM_SETFOCUS is 7, hence "7 0 0". Nothing waits between the send and this check, so the
    // handler must have run before SendMessageW returned.
    EXPECT_EQ(handled, (std::vector<std::string>{"7 0 0"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"message 7"}));
    EXPECT_EQ(pluginsdk::foregroundWindow(), nullptr);
}

TEST_F(StandInDesktop, OpeningLeavesTheFrontAloneAndSetForegroundChangesIt) {
    pluginsdk::TopLevelWindow host("Host", {});
    host.bringToFront();
    pluginsdk::TopLevelWindow game("Game", {});
    EXPECT_EQ(pluginsdk::foregroundWindow(), host.handle());
    EXPECT_EQ(SetForegroundWindow(game.handle()), 1);
    EXPECT_EQ(pluginsdk::foregroundWindow(), game.handle());
    // One entry from bringToFront and one from SetForegroundWindow; opening a window and asking
    // for the front report nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"foreground", "foreground"}));
}

// Subscriptions made by several hosts at once.

namespace {

// Counts the lookups it is told of while it lives.
struct LookupCounter {
    // Declared before the subscription, whose callback increments it through this, so it exists
    // for as long as calls can arrive.
    std::atomic<int> lookups{0};
    pluginsdk::WindowSystemSubscription subscription{
        {[this](const char*, bool) { ++lookups; }, {}, {}}};
};

}  // namespace

TEST(WindowSystemSubscription, EachLiveSubscriptionHearsEveryCallAndAnEndedOneNone) {
    LookupCounter first;
    // Held by pointer so that the test can end this subscription before the others.
    auto second = std::make_unique<LookupCounter>();
    FindWindowA(nullptr, "Anything");
    EXPECT_EQ(first.lookups, 1);
    EXPECT_EQ(second->lookups, 1);

    second.reset();
    LookupCounter third;
    FindWindowA(nullptr, "Anything");
    EXPECT_EQ(first.lookups, 2);
    // A new subscription hears only later calls: third counts one lookup where first has two.
    EXPECT_EQ(third.lookups, 1);
}

TEST(WindowSystemSubscription, AnObserverMayCallTheWindowSystemAndSubscribe) {
    pluginsdk::TopLevelWindow window("Reached from an observer", {});
    std::vector<std::string> heard;
    pluginsdk::WindowSystemSubscription subscription(
        {[&](const char* title, bool) {
             heard.push_back(std::string("lookup ") + title);
             LookupCounter later;  // joins and leaves while this call runs
             // This report is delivered inside the lookup's own, so a plain lock held while
             // observers run would deadlock here.
             SetForegroundWindow(window.handle());
         },
         {},
         [&](HWND) { heard.push_back("foreground"); }});
    FindWindowA(nullptr, "Reached from an observer");
    EXPECT_EQ(heard, (std::vector<std::string>{"lookup Reached from an observer", "foreground"}));
}

TEST(WindowSystemSubscription, EndingWaitsForTheObserverCallsInProgress) {
    std::promise<void> entered;
    std::promise<void> release;
    std::atomic<bool> callFinished{false};
    auto subscription = std::make_unique<pluginsdk::WindowSystemSubscription>(
        pluginsdk::WindowSystemObserver{[&](const char*, bool) {
                                            entered.set_value();
                                            release.get_future().wait();
                                            callFinished = true;
                                        },
                                        {},
                                        {}});
    std::thread caller([] { FindWindowA(nullptr, "Slow to observe"); });
    entered.get_future().wait();

    std::atomic<bool> finishedWhenEnded{false};
    std::promise<void> ending;
    std::thread ender([&] {
        ending.set_value();
        subscription.reset();
        finishedWhenEnded = callFinished.load();
    });
    // Give the ender, which is running now, time to return early, as it would if ending did not
    // wait. The call is released after that time whatever the ender did: with an ending that
    // waits, the verdict is the same however long the ender takes.
    ending.get_future().wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    release.set_value();
    caller.join();
    ender.join();
    EXPECT_TRUE(finishedWhenEnded);
}
