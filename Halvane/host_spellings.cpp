// The host operations as a host's SDK may declare them, in one combination of the details that
// change an operation's decorated name but not how it is called, chosen by the build:
//   HOST_SPELLING_NAMESPACE  the wrappers in BakkesMod::Plugin instead of the global namespace
//   HOST_SPELLING_STRUCT     CVarWrapper declared a struct, where it stands in a signature
//   HOST_SPELLING_LONG       long for the 32-bit integers
//   HOST_SPELLING_VIRTUAL    a virtual release
// Every member is declared both const and not. The build compiles this file once per combination
// and never links it: each function below refers to one host operation's spellings, and the
// build reads the names it refers to out of the object file (host_spelling_table.cmake).
#include <functional>
#include <string>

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

HOST_CVAR_KEY CVarWrapper {
public:
    HOST_RELEASE_VIRTUAL ~CVarWrapper();
    explicit operator bool();
    explicit operator bool() const;
    HostInteger getIntValue();
    HostInteger getIntValue() const;
    bool getBoolValue();
    bool getBoolValue() const;
    void setValue(HostInteger value);
    void setValue(HostInteger value) const;
    void addOnValueChanged(std::function<void(std::string, CVarWrapper)> callback);
    void addOnValueChanged(std::function<void(std::string, CVarWrapper)> callback) const;
};

class CVarManagerWrapper {
public:
    CVarWrapper registerCvar(std::string name, std::string defaultValue, std::string description,
                             bool searchable, bool hasMin, float min, bool hasMax, float max,
                             bool saveToConfig);
    CVarWrapper registerCvar(std::string name, std::string defaultValue, std::string description,
                             bool searchable, bool hasMin, float min, bool hasMax, float max,
                             bool saveToConfig) const;
    CVarWrapper getCvar(std::string name);
    CVarWrapper getCvar(std::string name) const;
};

class GameWrapper {
public:
    void HookEventPost(std::string eventName, std::function<void(std::string)> callback);
    void HookEventPost(std::string eventName, std::function<void(std::string)> callback) const;
    bool IsInOnlineGame();
    bool IsInOnlineGame() const;
};

#if HOST_SPELLING_NAMESPACE
}  // namespace BakkesMod::Plugin
using BakkesMod::Plugin::CVarManagerWrapper;
using BakkesMod::Plugin::CVarWrapper;
using BakkesMod::Plugin::GameWrapper;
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

using Text = std::string;
using ValueChanged = std::function<void(std::string, CVarWrapper)>;
using EventPosted = std::function<void(std::string)>;

extern "C" {
void halvane_spells_REGISTER_CVAR() {
    referBoth<CVarManagerWrapper, CVarWrapper, Text, Text, Text, bool, bool, float, bool, float,
              bool>(&CVarManagerWrapper::registerCvar, &CVarManagerWrapper::registerCvar);
}
void halvane_spells_GET_CVAR() {
    referBoth<CVarManagerWrapper, CVarWrapper, Text>(&CVarManagerWrapper::getCvar,
                                                     &CVarManagerWrapper::getCvar);
}
void halvane_spells_ADD_ON_VALUE_CHANGED() {
    referBoth<CVarWrapper, void, ValueChanged>(&CVarWrapper::addOnValueChanged,
                                               &CVarWrapper::addOnValueChanged);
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
void halvane_spells_HOOK_EVENT_POST() {
    referBoth<GameWrapper, void, Text, EventPosted>(&GameWrapper::HookEventPost,
                                                    &GameWrapper::HookEventPost);
}
void halvane_spells_IS_IN_ONLINE_GAME() {
    referBoth<GameWrapper, bool>(&GameWrapper::IsInOnlineGame, &GameWrapper::IsInOnlineGame);
}
}
