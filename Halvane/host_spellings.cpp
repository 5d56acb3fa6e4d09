// The host operations as a host's SDK may declare them, in one combination of the details that
// change an operation's decorated name but not how it is called, chosen by the build:
//   HOST_SPELLING_NAMESPACE  the wrappers in BakkesMod::Plugin instead of the global namespace
//   HOST_SPELLING_STRUCT     CVarWrapper declared a struct, where it stands in a signature
//   HOST_SPELLING_LONG       long for the 32-bit integers
//   HOST_SPELLING_VIRTUAL    a virtual release
// Every member is declared both const and not, and once for each passing of its arguments that a
// host may choose (host_passing.h). The build compiles this file once per combination and never
// links it: each function halvane_spells_<ROLE> below refers to one host operation's spellings,
// each halvane_passes_<PASSING>_<ROLE> to its spellings under another passing, which the module
// meets through an adapter; the build reads the names they refer to out of the object file
// (host_spelling_table.cmake).
#include <functional>
#include <new>
#include <string>

#include "host_passing.h"

#if HOST_SPELLING_STRUCT
#  define HOST_CVAR_KEY struct
#else
#  define HOST_CVAR_KEY class
#endif
#if HOST_SPELLING_LONG
using HostInteger = long;
#else
using HostInteger = int;
#endif
#if HOST_SPELLING_VIRTUAL
#  define HOST_RELEASE_VIRTUAL virtual
#else
#  define HOST_RELEASE_VIRTUAL
#endif

#if HOST_SPELLING_NAMESPACE
namespace BakkesMod::Plugin {
#endif

HOST_CVAR_KEY CVarWrapper;
using Text = std::string;
using ValueChanged = std::function<void(std::string, CVarWrapper)>;
using EventPosted = std::function<void(std::string)>;
template <class T, unsigned Passing>
using Passed = HostPassing::Passed<T, Passing>;

// The parameters of the operations that a host may pass otherwise, under a passing.
#define HOST_REGISTER_CVAR_PARAMETERS(P)                                                      \
  Passed<Text, P>, Passed<Text, P>, Passed<Text, P>, Passed<bool, P>, Passed<bool, P>, float, \
      Passed<bool, P>, float, Passed<bool, P>
#define HOST_GET_CVAR_PARAMETERS(P) Passed<Text, P>
#define HOST_ADD_ON_VALUE_CHANGED_PARAMETERS(P) Passed<ValueChanged, P>
#define HOST_HOOK_EVENT_POST_PARAMETERS(P) Passed<Text, P>, Passed<EventPosted, P>
// A member as a host's SDK may declare it, const and not.
#define HOST_BOTH(result, name, parameters) \
  result name(parameters);                  \
  result name(parameters) const;

HOST_CVAR_KEY CVarWrapper {
public:
    CVarWrapper(const CVarWrapper& other);
    HOST_RELEASE_VIRTUAL ~CVarWrapper();
    explicit operator bool();
    explicit operator bool() const;
    HostInteger getIntValue();
    HostInteger getIntValue() const;
    bool getBoolValue();
    bool getBoolValue() const;
    void setValue(HostInteger value);
    void setValue(HostInteger value) const;
    HOST_BOTH(void, addOnValueChanged, HOST_ADD_ON_VALUE_CHANGED_PARAMETERS(0))
    HOST_BOTH(void, addOnValueChanged, HOST_ADD_ON_VALUE_CHANGED_PARAMETERS(2))
    HOST_BOTH(void, addOnValueChanged, HOST_ADD_ON_VALUE_CHANGED_PARAMETERS(4))
    HOST_BOTH(void, addOnValueChanged, HOST_ADD_ON_VALUE_CHANGED_PARAMETERS(6))
};

class CVarManagerWrapper {
public:
    HOST_BOTH(CVarWrapper, registerCvar, HOST_REGISTER_CVAR_PARAMETERS(0))
    HOST_BOTH(CVarWrapper, registerCvar, HOST_REGISTER_CVAR_PARAMETERS(1))
    HOST_BOTH(CVarWrapper, registerCvar, HOST_REGISTER_CVAR_PARAMETERS(8))
    HOST_BOTH(CVarWrapper, registerCvar, HOST_REGISTER_CVAR_PARAMETERS(9))
    HOST_BOTH(CVarWrapper, getCvar, HOST_GET_CVAR_PARAMETERS(0))
    HOST_BOTH(CVarWrapper, getCvar, HOST_GET_CVAR_PARAMETERS(1))
};

class GameWrapper {
public:
    HOST_BOTH(void, HookEventPost, HOST_HOOK_EVENT_POST_PARAMETERS(0))
    HOST_BOTH(void, HookEventPost, HOST_HOOK_EVENT_POST_PARAMETERS(1))
    HOST_BOTH(void, HookEventPost, HOST_HOOK_EVENT_POST_PARAMETERS(2))
    HOST_BOTH(void, HookEventPost, HOST_HOOK_EVENT_POST_PARAMETERS(3))
    HOST_BOTH(void, HookEventPost, HOST_HOOK_EVENT_POST_PARAMETERS(4))
    HOST_BOTH(void, HookEventPost, HOST_HOOK_EVENT_POST_PARAMETERS(5))
    HOST_BOTH(void, HookEventPost, HOST_HOOK_EVENT_POST_PARAMETERS(6))
    HOST_BOTH(void, HookEventPost, HOST_HOOK_EVENT_POST_PARAMETERS(7))
    bool IsInOnlineGame();
    bool IsInOnlineGame() const;
};

#if HOST_SPELLING_NAMESPACE
}  // namespace BakkesMod::Plugin
using BakkesMod::Plugin::CVarManagerWrapper;
using BakkesMod::Plugin::CVarWrapper;
using BakkesMod::Plugin::EventPosted;
using BakkesMod::Plugin::GameWrapper;
template <class T, unsigned Passing>
using Passed = BakkesMod::Plugin::Passed<T, Passing>;
using BakkesMod::Plugin::Text;
using BakkesMod::Plugin::ValueChanged;
#endif

namespace {
// Taking a member's address is what makes the object file name it.
template <class Member>
void refer(Member) {}

template <class Class, class Result, class... Parameters>
void referBoth(Result (Class::*plain)(Parameters...),
               Result (Class::*constant)(Parameters...) const) {
    refer(plain);
    refer(constant);
}
}  // namespace

// The function that refers to an operation's spellings under one passing.
#define HOST_REFER(function, role, Class, result, member, P)                               \
  void function() {                                                                        \
    referBoth<Class, result, HOST_##role##_PARAMETERS(P)>(&Class::member, &Class::member); \
  }

extern "C" {
HOST_REFER(halvane_spells_REGISTER_CVAR, REGISTER_CVAR, CVarManagerWrapper, CVarWrapper,
           registerCvar, 0)
HOST_REFER(halvane_passes_1_REGISTER_CVAR, REGISTER_CVAR, CVarManagerWrapper, CVarWrapper,
           registerCvar, 1)
HOST_REFER(halvane_passes_8_REGISTER_CVAR, REGISTER_CVAR, CVarManagerWrapper, CVarWrapper,
           registerCvar, 8)
HOST_REFER(halvane_passes_9_REGISTER_CVAR, REGISTER_CVAR, CVarManagerWrapper, CVarWrapper,
           registerCvar, 9)
HOST_REFER(halvane_spells_GET_CVAR, GET_CVAR, CVarManagerWrapper, CVarWrapper, getCvar, 0)
HOST_REFER(halvane_passes_1_GET_CVAR, GET_CVAR, CVarManagerWrapper, CVarWrapper, getCvar, 1)
HOST_REFER(halvane_spells_ADD_ON_VALUE_CHANGED, ADD_ON_VALUE_CHANGED, CVarWrapper, void,
           addOnValueChanged, 0)
HOST_REFER(halvane_passes_2_ADD_ON_VALUE_CHANGED, ADD_ON_VALUE_CHANGED, CVarWrapper, void,
           addOnValueChanged, 2)
HOST_REFER(halvane_passes_4_ADD_ON_VALUE_CHANGED, ADD_ON_VALUE_CHANGED, CVarWrapper, void,
           addOnValueChanged, 4)
HOST_REFER(halvane_passes_6_ADD_ON_VALUE_CHANGED, ADD_ON_VALUE_CHANGED, CVarWrapper, void,
           addOnValueChanged, 6)
void halvane_spells_COPY(void* room, const CVarWrapper* variable) {
    new (room) CVarWrapper(*variable);
}
void halvane_spells_GET_INT_VALUE() {
    referBoth<CVarWrapper, HostInteger>(&CVarWrapper::getIntValue, &CVarWrapper::getIntValue);
}
void halvane_spells_GET_BOOL_VALUE() {
    referBoth<CVarWrapper, bool>(&CVarWrapper::getBoolValue, &CVarWrapper::getBoolValue);
}
void halvane_spells_SET_VALUE() {
    referBoth<CVarWrapper, void, HostInteger>(&CVarWrapper::setValue, &CVarWrapper::setValue);
}
void halvane_spells_RELEASE(CVarWrapper* variable) {
    variable->CVarWrapper::~CVarWrapper();
}
void halvane_spells_TRUTH_TEST() {
    referBoth<CVarWrapper, bool>(&CVarWrapper::operator bool, &CVarWrapper::operator bool);
}
HOST_REFER(halvane_spells_HOOK_EVENT_POST, HOOK_EVENT_POST, GameWrapper, void, HookEventPost, 0)
HOST_REFER(halvane_passes_1_HOOK_EVENT_POST, HOOK_EVENT_POST, GameWrapper, void, HookEventPost, 1)
HOST_REFER(halvane_passes_2_HOOK_EVENT_POST, HOOK_EVENT_POST, GameWrapper, void, HookEventPost, 2)
HOST_REFER(halvane_passes_3_HOOK_EVENT_POST, HOOK_EVENT_POST, GameWrapper, void, HookEventPost, 3)
HOST_REFER(halvane_passes_4_HOOK_EVENT_POST, HOOK_EVENT_POST, GameWrapper, void, HookEventPost, 4)
HOST_REFER(halvane_passes_5_HOOK_EVENT_POST, HOOK_EVENT_POST, GameWrapper, void, HookEventPost, 5)
HOST_REFER(halvane_passes_6_HOOK_EVENT_POST, HOOK_EVENT_POST, GameWrapper, void, HookEventPost, 6)
HOST_REFER(halvane_passes_7_HOOK_EVENT_POST, HOOK_EVENT_POST, GameWrapper, void, HookEventPost, 7)
void halvane_spells_IS_IN_ONLINE_GAME() {
    referBoth<GameWrapper, bool>(&GameWrapper::IsInOnlineGame, &GameWrapper::IsInOnlineGame);
}
}
