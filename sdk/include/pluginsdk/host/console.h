#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pluginsdk/api.h"
#include "pluginsdk/cvar.h"
#include "pluginsdk/host/fault_injector.h"

namespace pluginsdk {

// Everything the host knows of one console variable.
struct VariableInfo {
    std::string name;
    std::string defaultValue;
    std::string description;
    bool searchable = true;
    bool hasMin = false;
    float min = 0.0f;
    bool hasMax = false;
    float max = 0.0f;
    bool saveToConfig = true;
    std::string value;
    std::size_t callbackCount = 0;
    std::size_t openHandles = 0;  // CVarWrapper handles that still refer to the variable
};

enum class SetResult { Stored, UnknownVariable, NotANumber };

// One change of a variable's value, as the console's observer sees it.
struct ValueChange {
    std::string name;
    std::string value;                       // as stored
    std::optional<std::string> clampedFrom;  // the value given, when it lay past a bound
};

// The host's console variables. Callbacks and observers run on the thread that changed the value,
// outside the registry's lock, in the order they were attached.
class PLUGINSDK_API ConsoleVariables : public std::enable_shared_from_this<ConsoleVariables> {
public:
    using RegistrationObserver = std::function<void(const VariableInfo&)>;
    using ChangeObserver = std::function<void(const ValueChange& change)>;

    // [any thread] The console, owned by the shared owners the caller hands on.
    static std::shared_ptr<ConsoleVariables> create();

    // [any thread] A new manager handle for a plugin; it shares ownership of the console.
    std::shared_ptr<CVarManagerWrapper> makeManager();

    std::vector<VariableInfo> list() const;  // [any thread] in order of registration
    std::optional<VariableInfo> find(const std::string& name) const;  // [any thread]

    // [game thread] As the console sets a value: a variable with bounds takes numbers only
    // (value_text.h), stores them as the console writes them and keeps them within its bounds;
    // any other takes the text as given. A bound that is no finite number was dropped at
    // registration.
    SetResult set(const std::string& name, const std::string& value);
    // [game thread] Stores the value past the bounds if need be, then runs the callbacks: a number
    // as the console writes it, any other text as given.
    SetResult storeUnbounded(const std::string& name, const std::string& value);
    // [game thread] Forgets the variable with its callbacks; handles to it become dead ends.
    bool remove(const std::string& name);
    // [load thread] Forgets every callback a plugin attached; the host does this before the plugin
    // object dies.
    void discardCallbacks();

    // [any thread] The console keeps the observer until another replaces it. Observers run after
    // the registry's state has changed, outside its lock.
    void onRegistered(RegistrationObserver observer);
    void onChanged(ChangeObserver observer);

    // [any thread] From now on the plugin's calls of registerCvar, getCvar, addOnValueChanged and
    // setValue pass through the injector first; the console shares its ownership; null removes it.
    // The console's own set and storeUnbounded do not.
    void useFaultPlan(std::shared_ptr<FaultInjector> plan);

    ConsoleVariables(const ConsoleVariables&) = delete;
    ConsoleVariables& operator=(const ConsoleVariables&) = delete;
    ~ConsoleVariables();  // [any thread] where its last owner lets go

private:
    friend class ::CVarWrapper;
    friend class ::CVarManagerWrapper;
    struct State;

    ConsoleVariables();

    CVarWrapper registerVariable(const VariableInfo& info);
    CVarWrapper handleFor(const std::string& name);
    std::string valueOf(const ConsoleVariable& variable) const;
    std::string nameOf(const ConsoleVariable& variable) const;
    SetResult store(const std::shared_ptr<ConsoleVariable>& variable, const std::string& value,
                    bool bounded);
    // A CVarWrapper that refers to the variable comes into being, or lets go of it.
    static void handleOpened(ConsoleVariable& variable) noexcept;
    static void handleClosed(ConsoleVariable& variable) noexcept;
    void attach(ConsoleVariable& variable, ValueChangedCallback callback);
    void enter(HostOperation operation);

    std::unique_ptr<State> state_;
};

}  // namespace pluginsdk
