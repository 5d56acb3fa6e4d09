#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plugin_shape.h"
#include "pluginsdk/game_facts.h"
#include "pluginsdk/host/console.h"
#include "pluginsdk/host/fault_plan.h"
#include "pluginsdk/host/game_session.h"
#include "pluginsdk/host/plugin_host.h"
#include "support/module_files.h"
#include "support/plugin_names.h"

namespace {

using pluginsdk::HostFault;
using pluginsdk::HostOperation;

// A console and a game that consult one plan, as a plugin reaches them.
class FaultPlanTest : public ::testing::Test {
public:
    FaultPlanTest() {
        // The members are built before this body runs, so registering "level" happens without a
        // plan and is not counted. The test that expects exactly one registration rests on this.
        console->useFaultPlan(plan);
        game->useFaultPlan(plan);
        game->onOnlineAsked([this](bool) { ++onlineAnswers; });
    }

    std::shared_ptr<pluginsdk::FaultPlan> plan = std::make_shared<pluginsdk::FaultPlan>();
    std::shared_ptr<pluginsdk::ConsoleVariables> console = pluginsdk::ConsoleVariables::create();
    std::shared_ptr<pluginsdk::GameSession> game = pluginsdk::GameSession::create();
    std::shared_ptr<CVarManagerWrapper> manager = console->makeManager();
    std::shared_ptr<GameWrapper> gameWrapper = game->makeGameWrapper();
    CVarWrapper level = manager->registerCvar("level", "0");
    std::vector<CVarWrapper> held;
    int onlineAnswers = 0;
    // Gives each registration a new name and each setValue a new value, so a call that goes
    // through shows. A failing call uses one up as well: after registrations took 0, 1 and 2,
    // setValue tries 4, 5 and 6, and 5 never arrives.
    int nextValue = 0;
};

struct OperationCase {
    HostOperation operation;
    std::function<void(FaultPlanTest&)> call;
    // What the host shows of the calls that went through.
    std::function<std::string(FaultPlanTest&)> effects;
};

}  // namespace

TEST_F(FaultPlanTest, OnlyTheChosenCallOfEachOperationFailsAndItHasNoEffect) {
    const OperationCase cases[] = {
        {HostOperation::RegisterCvar,
         [](FaultPlanTest& t) {
             t.manager->registerCvar("v" + std::to_string(t.nextValue++), "0");
         },
         [](FaultPlanTest& t) { return std::to_string(t.console->list().size()); }},
        {HostOperation::GetCvar,
         [](FaultPlanTest& t) { t.held.push_back(t.manager->getCvar("level")); },
         [](FaultPlanTest& t) { return std::to_string(t.console->find("level")->openHandles); }},
        {HostOperation::AddOnValueChanged,
         [](FaultPlanTest& t) { t.level.addOnValueChanged([](std::string, CVarWrapper) {}); },
         [](FaultPlanTest& t) { return std::to_string(t.console->find("level")->callbackCount); }},
        {HostOperation::SetValue, [](FaultPlanTest& t) { t.level.setValue(++t.nextValue); },
         [](FaultPlanTest& t) { return t.console->find("level")->value; }},
        {HostOperation::HookEventPost,
         [](FaultPlanTest& t) { t.gameWrapper->HookEventPost("tick", [](std::string) {}); },
         [](FaultPlanTest& t) { return std::to_string(t.game->hookedEvents().size()); }},
        {HostOperation::IsInOnlineGame, [](FaultPlanTest& t) { t.gameWrapper->IsInOnlineGame(); },
         [](FaultPlanTest& t) { return std::to_string(t.onlineAnswers); }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(pluginsdk::operationName(row.operation));
        // The rows share one fixture, so the previous row's failure and counts must go. Its
        // effects stay, which is why the checks compare before and after instead of using fixed
        // numbers.
        plan->reset();
        plan->failCall(row.operation, 2);
        row.call(*this);
        const std::string afterFirst = row.effects(*this);
        try {
            row.call(*this);
            ADD_FAILURE() << "the second call went through";
        } catch (const HostFault& fault) {
            EXPECT_EQ(fault.operation(), row.operation);
            EXPECT_EQ(fault.occurrence(), 2u);
        }
        EXPECT_EQ(row.effects(*this), afterFirst);
        row.call(*this);
        EXPECT_NE(row.effects(*this), afterFirst);
        // The failed call is counted too: one before it, the failure itself and one after it make
        // 3.
        EXPECT_EQ(plan->calls(row.operation), 3u);
    }
}

TEST_F(FaultPlanTest, ResetForgetsTheFailureAndTheCountsAndOtherKindsAreNotCounted) {
    plan->failCall(HostOperation::HookEventPost, 1);
    manager->registerCvar("other", "0");
    EXPECT_EQ(plan->calls(HostOperation::RegisterCvar), 1u);
    EXPECT_EQ(plan->calls(HostOperation::HookEventPost), 0u);
    plan->reset();
    EXPECT_EQ(plan->calls(HostOperation::RegisterCvar), 0u);
    // Without the reset this would be the first HookEventPost and would throw.
    EXPECT_NO_THROW(gameWrapper->HookEventPost("tick", [](std::string) {}));
}

TEST_F(FaultPlanTest, TheConsolesOwnCommandsAndAHostWithoutAPlanAreNotAffected) {
    plan->failCall(HostOperation::SetValue, 1);
    EXPECT_EQ(console->set("level", "3"), pluginsdk::SetResult::Stored);
    EXPECT_EQ(plan->calls(HostOperation::SetValue), 0u);
    console->useFaultPlan(nullptr);
    // The failure set for the first setValue is still waiting, as the console's own set did not
    // use it up. This call passes because the console no longer consults the plan.
    EXPECT_NO_THROW(level.setValue(4));
    EXPECT_EQ(console->find("level")->value, "4");
}

TEST(FaultPlanOnLoad, AnErrorInOnLoadReachesTheHostWithThePluginStillLoaded) {
    auto plan = std::make_shared<pluginsdk::FaultPlan>();
    pluginsdk::PluginHost host;
    host.game().useFaultPlan(plan);
    plan->failCall(HostOperation::HookEventPost, 2);
    EXPECT_THROW(host.load(halvaneModulePath()), HostFault);
    ASSERT_TRUE(host.loaded());
    EXPECT_EQ(host.game().hookedEvents(),
              std::vector<std::string>{GameFacts::KickoffCountdownBegins});
    EXPECT_EQ(namesOf(host.console().list()), plugin_shape::variableNames());
    host.unload();
    EXPECT_FALSE(host.loaded());
    EXPECT_TRUE(host.game().hookedEvents().empty());
}
