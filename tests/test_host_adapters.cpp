// The module's adapters to a host whose SDK passes arguments otherwise, called as the module calls
// them, against the reference SDK: each adapter leads from the module's own passing to another,
// and the host's function it calls is the adapter back to the reference SDK's, so that every call
// crosses both directions. Over ten thousand calls of each, whatever the calls made is gone again:
// the SDK's counts of handles and callables come back to where they started, and the process's
// private memory does not grow.
#include <gtest/gtest.h>

#include <windows.h>

#include <bit>
#include <cstddef>
#include <memory>
#include <ostream>
#include <string>

#include "host_adapters.h"
#include "pluginsdk/cvar.h"
#include "pluginsdk/game.h"
#include "pluginsdk/host/console.h"
#include "pluginsdk/host/game_session.h"
#include "support/private_memory.h"

namespace {

constexpr int Calls = 10000;
constexpr int Rounds = 3;
// After the first round, what the later rounds may add to the process's private memory: far less
// than a byte a call, so that a block kept per call shows.
constexpr SIZE_T MemorySlack = 256 * 1024;
constexpr char Name[] = "adapted_switch";
constexpr char Description[] = "a switch registered through adapters";
constexpr char Event[] = "Function TAGame.Adapted.Event";

template <class Member, unsigned Passing>
struct PassedMember;
template <class Class, class Result, class... Parameters, unsigned Passing>
struct PassedMember<Result (Class::*)(Parameters...), Passing> {
    using type = Result (Class::*)(HostPassing::Passed<Parameters, Passing>...);
};

// `real` as the module calls it through the adapter to a host that passes as `Passing` does,
// whose function is the adapter back to `real`.
template <unsigned Passing, class Member>
Member throughAdapters(Member real) {
    using Host = typename PassedMember<Member, Passing>::type;
    const FARPROC host = HostPassing::Adapter<Host, 0>::install(std::bit_cast<FARPROC>(real));
    return std::bit_cast<Member>(HostPassing::Adapter<Member, Passing>::install(host));
}

// What the reference SDK holds of the calls, and the copies of the callables it was given.
struct Counts {
    std::size_t openHandles = 0;
    std::size_t callbacks = 0;
    std::size_t hooks = 0;
    long callableCopies = 0;
    bool operator==(const Counts&) const = default;
};

void PrintTo(const Counts& counts, std::ostream* out) {
    *out << counts.openHandles << " open handles, " << counts.callbacks << " callbacks, "
         << counts.hooks << " hooks, " << counts.callableCopies << " copies of the callables";
}

class Sdk {
public:
    Sdk() { manager_->registerCvar(Name, "0", Description, false, true, 0.0f, true, 2.0f, true); }

    Counts counts() const {
        const auto variable = console_->find(Name);
        return {variable->openHandles, variable->callbackCount, session_->hookedEvents().size(),
                copies_.use_count()};
    }

    template <unsigned Passing>
    void registerCvar() {
        const auto call = throughAdapters<Passing>(&CVarManagerWrapper::registerCvar);
        for (int at = 0; at < Calls; ++at) {
            const CVarWrapper variable = ((*manager_).*call)(Name, "1", "another text", true, false,
                                                             0.0f, false, 0.0f, false);
            ASSERT_TRUE(variable) << Passing;
        }
        // The name was taken: the texts and flags the first registration gave stay.
        const auto info = console_->find(Name);
        EXPECT_EQ(info->description, Description);
        EXPECT_FALSE(info->searchable);
        EXPECT_TRUE(info->hasMin && info->hasMax && info->saveToConfig);
    }

    template <unsigned Passing>
    void registerNew() {
        const auto call = throughAdapters<Passing>(&CVarManagerWrapper::registerCvar);
        const std::string name = std::string(Name) + "_" + std::to_string(Passing);
        const CVarWrapper variable =
            ((*manager_).*call)(name, "1", Description, false, true, 0.0f, true, 2.0f, true);
        const auto info = console_->find(name);
        ASSERT_TRUE(info) << name;
        EXPECT_EQ(info->defaultValue, "1");
        EXPECT_EQ(info->description, Description);
        EXPECT_FALSE(info->searchable);
        EXPECT_TRUE(info->hasMin && info->hasMax && info->saveToConfig);
        EXPECT_EQ(info->max, 2.0f);
        console_->remove(name);
    }

    template <unsigned Passing>
    void getCvar() {
        const auto call = throughAdapters<Passing>(&CVarManagerWrapper::getCvar);
        for (int at = 0; at < Calls; ++at) {
            const CVarWrapper variable = ((*manager_).*call)(Name);
            ASSERT_TRUE(variable) << Passing;
        }
    }

    template <unsigned Passing>
    void addOnValueChanged() {
        const auto call = throughAdapters<Passing>(&CVarWrapper::addOnValueChanged);
        CVarWrapper variable = manager_->getCvar(Name);
        int seen = 0;
        for (int at = 0; at < Calls; ++at) {
            (variable.*call)([copies = copies_, &seen](std::string old, CVarWrapper changed) {
                if (old == "0" && changed.getIntValue() == 2) ++seen;
            });
        }
        EXPECT_EQ(console_->find(Name)->callbackCount, static_cast<std::size_t>(Calls));
        console_->set(Name, "2");
        EXPECT_EQ(seen, Calls) << Passing;
        console_->discardCallbacks();
        console_->set(Name, "0");
    }

    template <unsigned Passing>
    void hookEventPost() {
        const auto call = throughAdapters<Passing>(&GameWrapper::HookEventPost);
        int seen = 0;
        for (int at = 0; at < Calls; ++at) {
            ((*game_).*call)(Event, [copies = copies_, &seen](std::string name) {
                if (name == Event) ++seen;
            });
        }
        EXPECT_EQ(session_->fire(Event), static_cast<std::size_t>(Calls));
        EXPECT_EQ(seen, Calls) << Passing;
        session_->discardHooks();
    }

private:
    std::shared_ptr<pluginsdk::ConsoleVariables> console_ = pluginsdk::ConsoleVariables::create();
    std::shared_ptr<CVarManagerWrapper> manager_ = console_->makeManager();
    std::shared_ptr<pluginsdk::GameSession> session_ = pluginsdk::GameSession::create();
    std::shared_ptr<GameWrapper> game_ = session_->makeGameWrapper();
    // Each callable given holds a copy: its count is the callables alive.
    std::shared_ptr<int> copies_ = std::make_shared<int>(0);
};

using HostPassing::CallablesByReference;
using HostPassing::FlagsAsInt;
using HostPassing::ParametersByReference;
using HostPassing::TextsByReference;

// Ten thousand calls through every adapter the module has.
void callEveryAdapter(Sdk& sdk) {
    sdk.registerCvar<TextsByReference>();
    sdk.registerCvar<FlagsAsInt>();
    sdk.registerCvar<TextsByReference | FlagsAsInt>();
    sdk.getCvar<TextsByReference>();
    sdk.addOnValueChanged<CallablesByReference>();
    sdk.addOnValueChanged<ParametersByReference>();
    sdk.addOnValueChanged<CallablesByReference | ParametersByReference>();
    sdk.hookEventPost<TextsByReference>();
    sdk.hookEventPost<CallablesByReference>();
    sdk.hookEventPost<TextsByReference | CallablesByReference>();
    sdk.hookEventPost<ParametersByReference>();
    sdk.hookEventPost<TextsByReference | ParametersByReference>();
    sdk.hookEventPost<CallablesByReference | ParametersByReference>();
    sdk.hookEventPost<TextsByReference | CallablesByReference | ParametersByReference>();
}

TEST(HostSpellingsAdapters, RegisterWithTheTextsAndFlagsGiven) {
    Sdk sdk;
    sdk.registerNew<TextsByReference>();
    sdk.registerNew<FlagsAsInt>();
    sdk.registerNew<TextsByReference | FlagsAsInt>();
}

TEST(HostSpellingsAdapters, BalanceOverTenThousandCallsOfEach) {
    Sdk sdk;
    const Counts start = sdk.counts();
    ASSERT_EQ(start.openHandles, 0u);
    SIZE_T afterFirstRound = 0;
    for (int round = 1; round <= Rounds; ++round) {
        callEveryAdapter(sdk);
        ASSERT_EQ(sdk.counts(), start) << "round " << round;
        if (round == 1) afterFirstRound = committedPrivateBytesOf(GetCurrentProcess());
    }
    const SIZE_T last = committedPrivateBytesOf(GetCurrentProcess());
    EXPECT_LE(last, afterFirstRound + MemorySlack);
    RecordProperty("private_bytes",
                   std::to_string(afterFirstRound) + " -> " + std::to_string(last));
}

}  // namespace
