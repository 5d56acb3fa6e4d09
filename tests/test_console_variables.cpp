/*
 * Checks console variables from two sides: through the manager and the handles it gives out, and
 * through the console object itself. The tests register variables, change them by set,
 * storeUnbounded or a handle's setValue, and read back the stored text, the callbacks run and the
 * changes reported to observers. set and setValue keep a number within the variable's bounds,
 * while storeUnbounded goes past them. The fixture makes a new console for each test, so no
 * variable carries over.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "pluginsdk/host/console.h"

namespace {

class ConsoleVariablesTest : public ::testing::Test {
protected:
    std::shared_ptr<pluginsdk::ConsoleVariables> console = pluginsdk::ConsoleVariables::create();
    // Must stay declared after `console`: members are initialised in declaration order, and this
    // one calls it.
    std::shared_ptr<CVarManagerWrapper> manager = console->makeManager();
};

// One value given to set, with the result and the stored text expected afterwards.
struct BoundedCase {
    const char* given;
    pluginsdk::SetResult result;
    const char* stored;
    bool clamped;  // the console reports the value given as clamped
};

}  // namespace

TEST_F(ConsoleVariablesTest, RegisteringATakenNameReturnsTheExistingVariable) {
    manager->registerCvar("level", "1", "first", true, true, 0, true, 9);
    console->set("level", "4");
    // The second call's default and description are dropped: the variable keeps the "4" set above,
    // not "7", and the list still has one entry.
    CVarWrapper again = manager->registerCvar("level", "7", "second");
    EXPECT_EQ(again.getIntValue(), 4);
    EXPECT_EQ(console->find("level")->description, "first");
    EXPECT_EQ(console->list().size(), 1u);
}

TEST_F(ConsoleVariablesTest, TheConsoleKeepsValuesWithinTheBoundsAndStoresWhatItShowsBack) {
    manager->registerCvar("level", "1", "", true, true, 0.0f, true, 2.0f);
    std::vector<pluginsdk::ValueChange> changes;
    console->onChanged([&](const pluginsdk::ValueChange& change) { changes.push_back(change); });
    using pluginsdk::SetResult;
    // The rows run in order on one variable, so a refused row expects the last accepted value:
    // "abc" leaves the "1.5" of the row before it. Moving or adding a row can change what later
    // ones expect.
    const BoundedCase cases[] = {
        {"1", SetResult::Stored, "1", false},
        {"5", SetResult::Stored, "2", true},
        {"-3", SetResult::Stored, "0", true},
        {"1.5", SetResult::Stored, "1.5", false},
        {"abc", SetResult::NotANumber, "1.5", false},
        {"", SetResult::NotANumber, "1.5", false},
        // Every number past a bound is kept at it, however far past it lies.
        {"1e999", SetResult::Stored, "2", true},
        {"999999999999999999999999999999", SetResult::Stored, "2", true},
        {"-1e999", SetResult::Stored, "0", true},
        // One spelling of each number: the one the console shows back.
        {"1e0", SetResult::Stored, "1", false},
        {"1.50", SetResult::Stored, "1.5", false},
        {"+0.25", SetResult::Stored, "0.25", false},
        {".5", SetResult::Stored, "0.5", false},
        {"2.", SetResult::Stored, "2", false},
        {"-0", SetResult::Stored, "0", false},
        {"000.1", SetResult::Stored, "0.1", false},
        {"1e-3", SetResult::Stored, "0.001", false},
        {"2e-10", SetResult::Stored, "2e-10", false},
        // Nothing but the number: no white space either side, no other notation.
        {" 1", SetResult::NotANumber, "2e-10", false},
        {"1 ", SetResult::NotANumber, "2e-10", false},
        {"1\n", SetResult::NotANumber, "2e-10", false},
        {"0x1", SetResult::NotANumber, "2e-10", false},
        {"inf", SetResult::NotANumber, "2e-10", false},
        {"nan", SetResult::NotANumber, "2e-10", false},
        {"1e", SetResult::NotANumber, "2e-10", false},
        {"e1", SetResult::NotANumber, "2e-10", false},
        {".", SetResult::NotANumber, "2e-10", false},
        {"1,5", SetResult::NotANumber, "2e-10", false},
        {"--1", SetResult::NotANumber, "2e-10", false},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so that the size checked below counts this row's reports alone.
        changes.clear();
        EXPECT_EQ(console->set("level", c.given), c.result) << c.given;
        EXPECT_EQ(console->find("level")->value, c.stored) << c.given;
        // A refused value must leave the variable as it was and report nothing to the observer.
        if (c.result != SetResult::Stored) {
            EXPECT_TRUE(changes.empty()) << c.given;
            continue;
        }
        // An assertion that ends the test, because changes[0] is read next and must exist.
        ASSERT_EQ(changes.size(), 1u) << c.given;
        EXPECT_EQ(changes[0].value, c.stored) << c.given;
        // clampedFrom carries the text as given, and only when a bound changed the number: "5" is
        // stored as "2" with clampedFrom "5", while "1.50" is merely respelled "1.5" and has none.
        EXPECT_EQ(changes[0].clampedFrom,
                  c.clamped ? std::optional<std::string>(c.given) : std::nullopt)
            << c.given;
    }
    EXPECT_EQ(console->set("missing", "1"), SetResult::UnknownVariable);
}

TEST_F(ConsoleVariablesTest, ANumberNoBoundCatchesMustFitADouble) {
    // With a minimum and no maximum, 1e999 has no bound to be moved to and overflows a double, so
    // it is refused; 1e300 still fits.
    manager->registerCvar("floor", "1", "", true, true, 0.0f);
    EXPECT_EQ(console->set("floor", "1e999"), pluginsdk::SetResult::NotANumber);
    EXPECT_EQ(console->set("floor", "1e300"), pluginsdk::SetResult::Stored);
    EXPECT_EQ(console->find("floor")->value, "1e300");
}

TEST_F(ConsoleVariablesTest, ABoundThatIsNoFiniteNumberBoundsNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each bound is judged by itself: `wild` loses both, while `half` loses its infinite minimum
    // and keeps its maximum of 3. So -7 is stored as given and 7 becomes 3.
    manager->registerCvar("wild", "1", "", true, true, nan, true, inf);
    manager->registerCvar("half", "1", "", true, true, -inf, true, 3.0f);
    const auto wild = console->find("wild");
    EXPECT_FALSE(wild->hasMin);
    EXPECT_FALSE(wild->hasMax);
    const auto half = console->find("half");
    EXPECT_FALSE(half->hasMin);
    EXPECT_TRUE(half->hasMax);
    EXPECT_EQ(console->set("half", "-7"), pluginsdk::SetResult::Stored);
    EXPECT_EQ(console->find("half")->value, "-7");
    EXPECT_EQ(console->set("half", "7"), pluginsdk::SetResult::Stored);
    EXPECT_EQ(console->find("half")->value, "3");
}

TEST_F(ConsoleVariablesTest, AFloatIsShownAsTheFloatItIs) {
    CVarWrapper variable = manager->registerCvar("ratio", "0", "", true, true, 0.0f, true, 0.1f);
    // The 1 is moved to the bound 0.1f, which as a double is about 0.10000000149. The text must be
    // the short "0.1" that reads back as the same float, not the digits of the double.
    console->set("ratio", "1");
    EXPECT_EQ(console->find("ratio")->value, "0.1");
    EXPECT_EQ(variable.getFloatValue(), 0.1f);
    // A float from a handle is shown the same way as one that comes from a bound.
    variable.setValue(0.05f);
    EXPECT_EQ(console->find("ratio")->value, "0.05");
}

TEST_F(ConsoleVariablesTest, HandlesReadTheValueAsNumberAndTruth) {
    CVarWrapper variable = manager->registerCvar("free", "0");
    struct Reading {
        const char* stored;
        int asInt;
        bool asBool;
        float asFloat;
    };
    const float FloatMax = std::numeric_limits<float>::max();
    // Integers drop the fraction towards zero, so 2.9 gives 2 and -2.9 gives -2. Numbers too large
    // stop at the limits of int and float. Text that is not a number from its first character to
    // its last reads as 0 and false, even "12abc" and " 1".
    const Reading readings[] = {
        {"0", 0, false, 0.0f},
        {"1", 1, true, 1.0f},
        {"2.9", 2, true, 2.9f},
        {"-2.9", -2, true, -2.9f},
        {"-1", -1, true, -1.0f},
        {"1e1", 10, true, 10.0f},
        {"text", 0, false, 0.0f},
        {"12abc", 0, false, 0.0f},
        {" 1", 0, false, 0.0f},
        {"99999999999", INT_MAX, true, 99999999999.0f},
        {"-99999999999", INT_MIN, true, -99999999999.0f},
        {"1e300", INT_MAX, true, FloatMax},
        {"1e999", INT_MAX, true, FloatMax},
        {"-1e999", INT_MIN, true, -FloatMax},
    };
    for (const auto& r : readings) {
        // Goes in by storeUnbounded because some rows are words or numbers out of range. The
        // handle was made before the loop and must see each new text.
        console->storeUnbounded("free", r.stored);
        EXPECT_EQ(variable.getIntValue(), r.asInt) << r.stored;
        EXPECT_EQ(variable.getBoolValue(), r.asBool) << r.stored;
        EXPECT_EQ(variable.getFloatValue(), r.asFloat) << r.stored;
    }
}

TEST_F(ConsoleVariablesTest, CallbacksRunInOrderAfterTheValueIsStored) {
    CVarWrapper variable = manager->registerCvar("mode", "0", "", true, true, 0, true, 2);
    std::vector<std::string> calls;
    variable.addOnValueChanged([&](std::string old, CVarWrapper changed) {
        calls.push_back("first " + old + "->" + changed.getStringValue());
    });
    variable.addOnValueChanged([&](std::string, CVarWrapper changed) {
        calls.push_back("second " + std::to_string(changed.getIntValue()));
    });
    // Setting the same value again still runs both callbacks. The 7 is brought down to 2 before
    // they run, so they see "2->2" and never the 7; three calls to setValue make six entries.
    variable.setValue(2);
    variable.setValue(2);
    variable.setValue(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 0->2", "second 2", "first 2->2", "second 2",
                                               "first 2->2", "second 2"}));
    EXPECT_EQ(console->find("mode")->callbackCount, 2u);
}

TEST_F(ConsoleVariablesTest, StoringPastTheBoundsStillRunsTheCallbacks) {
    CVarWrapper variable = manager->registerCvar("mode", "0", "", true, true, 0, true, 2);
    int seen = 0;
    variable.addOnValueChanged(
        [&](std::string, CVarWrapper changed) { seen = changed.getIntValue(); });
    // -1 lies below the minimum of 0 and is stored as it is; the callback must read this value and
    // not a bounded one.
    EXPECT_EQ(console->storeUnbounded("mode", "-1"), pluginsdk::SetResult::Stored);
    EXPECT_EQ(seen, -1);
    EXPECT_EQ(console->find("mode")->value, "-1");
}

TEST_F(ConsoleVariablesTest, ARemovedVariableIsGoneForLookupsAndOldHandles) {
    CVarWrapper held = manager->registerCvar("gone", "0");
    int calls = 0;
    held.addOnValueChanged([&](std::string, CVarWrapper) { ++calls; });
    int changes = 0;
    // Subscribed before the removal, so the count of 0 at the end also shows that removing a
    // variable is not reported as a change of value.
    console->onChanged([&](const pluginsdk::ValueChange&) { ++changes; });
    EXPECT_TRUE(console->remove("gone"));
    EXPECT_FALSE(manager->getCvar("gone"));
    // The name can be removed once; the second attempt finds nothing and says so.
    EXPECT_FALSE(console->remove("gone"));
    held.setValue(1);
    held.setValue(std::string("2"));
    // Adding a callback to a removed variable must not revive it: the setValue(3) that follows
    // runs neither this callback nor the earlier one.
    held.addOnValueChanged([&](std::string, CVarWrapper) { ++calls; });
    held.setValue(3);
    EXPECT_EQ(calls, 0);
    // The old handle is a dead end: it takes no value, and the console sees no change.
    EXPECT_EQ(held.getIntValue(), 0);
    EXPECT_EQ(held.getStringValue(), "0");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(console->set("gone", "1"), pluginsdk::SetResult::UnknownVariable);
    EXPECT_TRUE(console->list().empty());
}

TEST_F(ConsoleVariablesTest, DiscardedCallbacksNoLongerRun) {
    CVarWrapper variable = manager->registerCvar("mode", "0");
    int calls = 0;
    variable.addOnValueChanged([&](std::string, CVarWrapper) { ++calls; });
    // Drops the callbacks and leaves the variable: the handle still stores 1, and callbackCount
    // falls to 0.
    console->discardCallbacks();
    variable.setValue(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(console->find("mode")->value, "1");
    EXPECT_EQ(console->find("mode")->callbackCount, 0u);
}

TEST_F(ConsoleVariablesTest, ObserversSeeRegistrationsAndEveryChange) {
    std::vector<std::string> seen;
    console->onRegistered(
        [&](const pluginsdk::VariableInfo& info) { seen.push_back("+" + info.name); });
    console->onChanged([&](const pluginsdk::ValueChange& change) {
        seen.push_back(change.name + "=" + change.value);
    });
    CVarWrapper variable = manager->registerCvar("mode", "0", "", true, true, 0, true, 2);
    variable.setValue(9);
    console->storeUnbounded("mode", "9");
    // Registering gives "+mode" and no "mode=0", since a default is not a change. The bounded 9 is
    // reported as the 2 that was stored, the unbounded one as 9.
    EXPECT_EQ(seen, (std::vector<std::string>{"+mode", "mode=2", "mode=9"}));
}

TEST(CVarWrapperHandle, AnEmptyHandleFailsTheTruthTest) {
    CVarWrapper empty;
    EXPECT_FALSE(empty);
    auto console = pluginsdk::ConsoleVariables::create();
    // Looking up an unknown name gives an empty handle.
    EXPECT_FALSE(console->makeManager()->getCvar("nothing"));
    // The test keeps no pointer to this manager after the statement, yet the handle and its copy
    // must go on working.
    CVarWrapper copy = console->makeManager()->registerCvar("x", "3");
    CVarWrapper second = copy;
    EXPECT_TRUE(second);
    EXPECT_EQ(second.getCVarName(), "x");
}

// The registering thread tells the observer of the new variable while another thread, which saw
// it appear, changes it: the observer must see the variable as it was registered, not as it is.
TEST_F(ConsoleVariablesTest, TheRegistrationObserverSeesTheVariableAsRegistered) {
    constexpr int Count = 50;
    const std::string written(64, 'w');  // longer than any text kept inside a string object
    std::vector<std::string> seen;
    console->onRegistered([&](const pluginsdk::VariableInfo& info) {
        // Waits until the other thread has stored its value; the console's lock orders the two.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The time limit ends the wait if the value never arrives. The other thread could not
        // store it if registering held the console's lock while it called this observer.
        while (console->find(info.name)->value != written &&
               std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::yield();
        }
        // Records the value handed over, because a new find would return the 64 letters written
        // meanwhile.
        seen.push_back(info.value);
    });
    std::thread writer([&] {
        for (int i = 0; i < Count; ++i) {
            const std::string name = "v" + std::to_string(i);
            // The name is unknown until the loop below registers it, so the writer tries again
            // until set finds it.
            while (console->set(name, written) == pluginsdk::SetResult::UnknownVariable)
                std::this_thread::yield();
        }
    });
    // The observer runs on this thread inside registerCvar, so `seen` has one writer and needs no
    // lock of its own.
    for (int i = 0; i < Count; ++i) manager->registerCvar("v" + std::to_string(i), "default");
    // A std::thread destroyed while still joinable ends the program, so the join comes before
    // anything else.
    writer.join();
    EXPECT_EQ(seen, std::vector<std::string>(Count, "default"));
}

// Only CVarWrapper objects count as handles, whichever way a change reaches the callbacks.
TEST_F(ConsoleVariablesTest, OpenHandlesCountTheHandlesThatExist) {
    CVarWrapper held = manager->registerCvar("mode", "0", "", true, true, 0, true, 2);
    EXPECT_EQ(console->find("mode")->openHandles, 1u);
    // The handle passed to a callback may count as well, so these counts are compared with each
    // other and not with a fixed number: all three ways to change a value must give the same one.
    std::vector<std::size_t> duringCallbacks;
    held.addOnValueChanged([&](std::string, CVarWrapper) {
        duringCallbacks.push_back(console->find("mode")->openHandles);
    });
    held.setValue(1);
    console->set("mode", "2");
    console->storeUnbounded("mode", "3");
    ASSERT_EQ(duringCallbacks.size(), 3u);
    EXPECT_EQ(duringCallbacks[1], duringCallbacks[0]);
    EXPECT_EQ(duringCallbacks[2], duringCallbacks[0]);
    // The handles made for the callbacks must be gone again, leaving `held` alone.
    EXPECT_EQ(console->find("mode")->openHandles, 1u);
    {
        CVarWrapper copy = held;
        EXPECT_EQ(console->find("mode")->openHandles, 2u);
        // The emptied `copy` no longer counts, so a move leaves the total at 2.
        CVarWrapper moved = std::move(copy);
        EXPECT_EQ(console->find("mode")->openHandles, 2u);
        CVarWrapper assigned = manager->getCvar("mode");
        EXPECT_EQ(console->find("mode")->openHandles, 3u);
        // `assigned` gives up its hold on the variable and takes another on the same one, so 3
        // stays 3.
        assigned = moved;
        EXPECT_EQ(console->find("mode")->openHandles, 3u);
        // Assigning an empty handle releases the variable, which takes the count from 3 to 2.
        assigned = CVarWrapper();
        EXPECT_EQ(console->find("mode")->openHandles, 2u);
        // `moved` lets go of its own hold and takes over the one of `held`, which becomes empty: 2
        // becomes 1.
        moved = std::move(held);
        EXPECT_EQ(console->find("mode")->openHandles, 1u);
        // Gives `held` the variable again before `moved` ends with the block, so the count after
        // it is 1.
        held = moved;
    }
    EXPECT_EQ(console->find("mode")->openHandles, 1u);
    EXPECT_EQ(console->list().front().openHandles, 1u);
    held = CVarWrapper();
    // With no handle left the variable still exists in the console, and find returns it with a
    // count of 0.
    EXPECT_EQ(console->find("mode")->openHandles, 0u);
}
