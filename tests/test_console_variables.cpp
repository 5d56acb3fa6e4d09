#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pluginsdk/host/console.h"

namespace {

class ConsoleVariablesTest : public ::testing::Test {
protected:
    std::shared_ptr<pluginsdk::ConsoleVariables> console = pluginsdk::ConsoleVariables::create();
    std::shared_ptr<CVarManagerWrapper> manager = console->makeManager();
};

struct BoundedCase {
    const char* given;
    pluginsdk::SetResult result;
    const char* stored;
};

}  // namespace

TEST_F(ConsoleVariablesTest, RegisteringATakenNameReturnsTheExistingVariable) {
    manager->registerCvar("level", "1", "first", true, true, 0, true, 9);
    console->set("level", "4");
    CVarWrapper again = manager->registerCvar("level", "7", "second");
    EXPECT_EQ(again.getIntValue(), 4);
    EXPECT_EQ(console->find("level")->description, "first");
    EXPECT_EQ(console->list().size(), 1u);
}

TEST_F(ConsoleVariablesTest, TheConsoleKeepsValuesWithinTheBounds) {
    manager->registerCvar("level", "1", "", true, true, 0.0f, true, 2.0f);
    const BoundedCase cases[] = {
        {"1", pluginsdk::SetResult::Stored, "1"},
        {"5", pluginsdk::SetResult::Stored, "2"},
        {"-3", pluginsdk::SetResult::Stored, "0"},
        {"1.5", pluginsdk::SetResult::Stored, "1.5"},
        {"abc", pluginsdk::SetResult::NotANumber, "1.5"},
        {"", pluginsdk::SetResult::NotANumber, "1.5"},
        {"1e999", pluginsdk::SetResult::NotANumber, "1.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(console->set("level", c.given), c.result) << c.given;
        EXPECT_EQ(console->find("level")->value, c.stored) << c.given;
    }
    EXPECT_EQ(console->set("missing", "1"), pluginsdk::SetResult::UnknownVariable);
}

TEST_F(ConsoleVariablesTest, HandlesReadTheValueAsNumberAndTruth) {
    CVarWrapper variable = manager->registerCvar("free", "0");
    struct Reading {
        const char* stored;
        int asInt;
        bool asBool;
    };
    const Reading readings[] = {{"0", 0, false},    {"1", 1, true},
                                {"2.9", 2, true},   {"-1", -1, true},
                                {"text", 0, false}, {"99999999999", 2147483647, true}};
    for (const auto& r : readings) {
        console->storeUnbounded("free", r.stored);
        EXPECT_EQ(variable.getIntValue(), r.asInt) << r.stored;
        EXPECT_EQ(variable.getBoolValue(), r.asBool) << r.stored;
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
    EXPECT_EQ(console->storeUnbounded("mode", "-1"), pluginsdk::SetResult::Stored);
    EXPECT_EQ(seen, -1);
    EXPECT_EQ(console->find("mode")->value, "-1");
}

TEST_F(ConsoleVariablesTest, ARemovedVariableIsGoneForLookupsAndOldHandles) {
    CVarWrapper held = manager->registerCvar("gone", "0");
    int calls = 0;
    held.addOnValueChanged([&](std::string, CVarWrapper) { ++calls; });
    EXPECT_TRUE(console->remove("gone"));
    EXPECT_FALSE(manager->getCvar("gone"));
    EXPECT_FALSE(console->remove("gone"));
    held.setValue(1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(console->list().empty());
}

TEST_F(ConsoleVariablesTest, DiscardedCallbacksNoLongerRun) {
    CVarWrapper variable = manager->registerCvar("mode", "0");
    int calls = 0;
    variable.addOnValueChanged([&](std::string, CVarWrapper) { ++calls; });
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
    console->onChanged([&](const std::string& name, const std::string& value) {
        seen.push_back(name + "=" + value);
    });
    CVarWrapper variable = manager->registerCvar("mode", "0", "", true, true, 0, true, 2);
    variable.setValue(9);
    console->storeUnbounded("mode", "9");
    EXPECT_EQ(seen, (std::vector<std::string>{"+mode", "mode=2", "mode=9"}));
}

TEST(CVarWrapperHandle, AnEmptyHandleFailsTheTruthTest) {
    CVarWrapper empty;
    EXPECT_FALSE(empty);
    auto console = pluginsdk::ConsoleVariables::create();
    EXPECT_FALSE(console->makeManager()->getCvar("nothing"));
    CVarWrapper copy = console->makeManager()->registerCvar("x", "3");
    CVarWrapper second = copy;
    EXPECT_TRUE(second);
    EXPECT_EQ(second.getCVarName(), "x");
}
