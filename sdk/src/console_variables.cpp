/*
 * Keeps named console variables, with their values, bounds and value-changed callbacks, in one
 * list behind one mutex. A variable starts at its default; later values all pass through store(),
 * which decides under the lock what text is kept, copies out the callbacks and the change
 * observer, and calls them once the lock is free. Handles share ownership of their variable, so a
 * removed one lives on outside the list, readable but closed to new values and callbacks.
 * Registering, fetching a handle and attaching a callback report to the fault slot before they
 * take the lock.
 */
#include "pluginsdk/host/console.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "fault_injector_slot.h"
#include "pluginsdk/host/plugin_call.h"
#include "pluginsdk/host/value_text.h"

namespace pluginsdk {

// A value-changed callback and the module of the plugin call that attached it, which its errors
// name.
struct AttachedCallback {
    ValueChangedCallback call;
    std::string module;
};

// Owned jointly by the registry's list and the handles. The registry's lock guards info, callbacks
// and removed; handles is atomic because wrappers count themselves without that lock.
struct ConsoleVariable {
    VariableInfo info;  // info.callbackCount is kept equal to callbacks.size()
    // Shared pointers let store() copy the list and keep a running callback alive while remove()
    // or discardCallbacks() clears this vector.
    std::vector<std::shared_ptr<AttachedCallback>> callbacks;
    // Set by remove() and never reset. store() and attach() test it, since an old handle can still
    // reach the variable.
    bool removed = false;
    // CVarWrapper objects that refer to the variable; they count themselves in and out.
    std::atomic<std::size_t> handles{0};
};

namespace {

// Call with the registry's lock held.
VariableInfo snapshotOf(const ConsoleVariable& variable) {
    VariableInfo info = variable.info;
    // The stored info.openHandles stays 0; the live count is in the atomic and is filled in only
    // here.
    info.openHandles = variable.handles.load();
    return info;
}

// A bound that is no finite number bounds nothing.
void keepFiniteBounds(VariableInfo& info) {
    // If both bounds go this way, the variable no longer counts as numeric and store() accepts any
    // text for it.
    if (!std::isfinite(info.min)) {
        info.hasMin = false;
        info.min = 0.0f;
    }
    if (!std::isfinite(info.max)) {
        info.hasMax = false;
        info.max = 0.0f;
    }
}

}  // namespace

// The mutex guards the list, the variables in it and both observers; faults is used without it.
struct ConsoleVariables::State {
    mutable std::mutex mutex;
    std::vector<std::shared_ptr<ConsoleVariable>> variables;  // in order of registration
    RegistrationObserver registrationObserver;
    ChangeObserver changeObserver;
    FaultInjectorSlot faults;

    // Call with the mutex held. Names are unique, because registerVariable() adds one only after
    // this search fails, so the first match is the only one.
    std::shared_ptr<ConsoleVariable> lookUp(const std::string& name) const {
        auto found = std::find_if(variables.begin(), variables.end(), [&](const auto& variable) {
            return variable->info.name == name;
        });
        return found == variables.end() ? nullptr : *found;
    }

    // For callers that don't hold the mutex, which is not recursive. The result stays valid after
    // the lock ends but may be removed meanwhile, so store() tests for that again.
    std::shared_ptr<ConsoleVariable> lockedLookUp(const std::string& name) const {
        std::lock_guard lock(mutex);
        return lookUp(name);
    }
};

ConsoleVariables::ConsoleVariables() : state_(std::make_unique<State>()) {}
ConsoleVariables::~ConsoleVariables() = default;

// The registry has to be owned by a shared_ptr: makeManager() and the handles rely on
// shared_from_this(), which throws without such an owner.
std::shared_ptr<ConsoleVariables> ConsoleVariables::create() {
    return std::shared_ptr<ConsoleVariables>(new ConsoleVariables());
}

std::shared_ptr<CVarManagerWrapper> ConsoleVariables::makeManager() {
    return std::make_shared<CVarManagerWrapper>(shared_from_this());
}

std::vector<VariableInfo> ConsoleVariables::list() const {
    std::lock_guard lock(state_->mutex);
    std::vector<VariableInfo> infos;
    infos.reserve(state_->variables.size());
    for (const auto& variable : state_->variables) infos.push_back(snapshotOf(*variable));
    return infos;
}

std::optional<VariableInfo> ConsoleVariables::find(const std::string& name) const {
    std::lock_guard lock(state_->mutex);
    auto variable = state_->lookUp(name);
    if (!variable) return std::nullopt;
    return snapshotOf(*variable);
}

SetResult ConsoleVariables::set(const std::string& name, const std::string& value) {
    auto variable = state_->lockedLookUp(name);
    return variable ? store(variable, value, true) : SetResult::UnknownVariable;
}

SetResult ConsoleVariables::storeUnbounded(const std::string& name, const std::string& value) {
    auto variable = state_->lockedLookUp(name);
    return variable ? store(variable, value, false) : SetResult::UnknownVariable;
}

bool ConsoleVariables::remove(const std::string& name) {
    std::lock_guard lock(state_->mutex);
    auto& variables = state_->variables;
    auto found = std::find_if(variables.begin(), variables.end(),
                              [&](const auto& variable) { return variable->info.name == name; });
    if (found == variables.end()) return false;
    (*found)->removed = true;
    (*found)->callbacks.clear();
    (*found)->info.callbackCount = 0;
    // Drops only the list's reference. Open handles can still read the name and last value, and a
    // later registration under this name creates a separate variable they don't refer to.
    variables.erase(found);
    return true;
}

// Variables and values stay. A store() on another thread that has already copied its callbacks
// still calls them.
void ConsoleVariables::discardCallbacks() {
    std::lock_guard lock(state_->mutex);
    for (auto& variable : state_->variables) {
        variable->callbacks.clear();
        variable->info.callbackCount = 0;
    }
}

void ConsoleVariables::onRegistered(RegistrationObserver observer) {
    std::lock_guard lock(state_->mutex);
    state_->registrationObserver = std::move(observer);
}

void ConsoleVariables::onChanged(ChangeObserver observer) {
    std::lock_guard lock(state_->mutex);
    state_->changeObserver = std::move(observer);
}

void ConsoleVariables::useFaultPlan(std::shared_ptr<FaultInjector> plan) {
    state_->faults.use(std::move(plan));
}

void ConsoleVariables::enter(HostOperation operation) {
    state_->faults.enter(operation);
}

CVarWrapper ConsoleVariables::registerVariable(const VariableInfo& info) {
    enter(HostOperation::RegisterCvar);
    std::shared_ptr<ConsoleVariable> variable;
    RegistrationObserver observer;
    VariableInfo registered;  // a copy: once the lock is gone, other threads may change the value
    {
        std::lock_guard lock(state_->mutex);
        variable = state_->lookUp(info.name);
        // A known name yields the existing variable unchanged: the caller's default and bounds are
        // ignored and the observer is not told.
        if (variable) return CVarWrapper(shared_from_this(), variable);
        variable = std::make_shared<ConsoleVariable>();
        variable->info = info;
        // Whatever value and counts the caller put in info are replaced, so the variable starts at
        // its default text with nothing attached.
        variable->info.value = info.defaultValue;
        variable->info.callbackCount = 0;
        variable->info.openHandles = 0;
        keepFiniteBounds(variable->info);
        state_->variables.push_back(variable);
        observer = state_->registrationObserver;
        // Taken before the returned handle exists, so the observer sees openHandles as 0.
        if (observer) registered = snapshotOf(*variable);
    }
    // Runs without the lock, so the observer may call back into the registry.
    if (observer) observer(registered);
    return CVarWrapper(shared_from_this(), variable);
}

CVarWrapper ConsoleVariables::handleFor(const std::string& name) {
    enter(HostOperation::GetCvar);
    std::lock_guard lock(state_->mutex);
    auto variable = state_->lookUp(name);
    if (!variable) return CVarWrapper();
    return CVarWrapper(shared_from_this(), variable);
}

std::string ConsoleVariables::valueOf(const ConsoleVariable& variable) const {
    // Returns a copy made under the lock, since store() on another thread may replace the string
    // at any moment.
    std::lock_guard lock(state_->mutex);
    return variable.info.value;
}

std::string ConsoleVariables::nameOf(const ConsoleVariable& variable) const {
    std::lock_guard lock(state_->mutex);
    return variable.info.name;
}

namespace {

// What a variable with bounds stores of `value`: the number it writes, in the console's own
// spelling, kept within the bounds when `bounded`; nullopt if it stores nothing.
std::optional<ValueChange> numberToStore(const VariableInfo& info, const std::string& value,
                                         bool bounded) {
    // Starts with the text as given, which is what an unbounded store keeps for "abc" or for a
    // number too large for a double.
    ValueChange change{info.name, value, std::nullopt};
    const std::optional<double> number = parseNumber(value);
    if (!number) {
        if (bounded) return std::nullopt;
        return change;  // stored as given
    }
    std::optional<float> bound;
    // With bounds 0 and 10, "12.50" becomes "10" with clampedFrom "12.50", while "2.50" becomes
    // "2.5". "1e999" reads as infinity: a maximum of 10 turns it into "10", but with only a
    // minimum it is refused.
    if (bounded && info.hasMin && *number < static_cast<double>(info.min)) bound = info.min;
    if (bounded && info.hasMax && *number > static_cast<double>(info.max)) bound = info.max;
    if (bound) {
        change.value = numberText(*bound);
        change.clampedFrom = value;
    } else if (std::isfinite(*number)) {
        change.value = numberText(*number);
    } else if (bounded) {
        return std::nullopt;  // past what a double holds, and no bound to keep it at
    }
    return change;
}

}  // namespace

SetResult ConsoleVariables::store(const std::shared_ptr<ConsoleVariable>& variable,
                                  const std::string& value, bool bounded) {
    std::optional<ValueChange> change;
    std::string oldValue;
    std::vector<std::shared_ptr<AttachedCallback>> callbacks;
    ChangeObserver observer;
    {
        std::lock_guard lock(state_->mutex);
        // The variable may have been removed since the caller looked it up, or long ago if the
        // call comes through an old handle.
        if (variable->removed) return SetResult::UnknownVariable;
        const VariableInfo& info = variable->info;
        // A variable with bounds holds numbers; any other holds any text.
        if (info.hasMin || info.hasMax) {
            change = numberToStore(info, value, bounded);
            if (!change) return SetResult::NotANumber;
        } else {
            change = ValueChange{info.name, value, std::nullopt};
        }
        // The new value is in place before any callback runs, so a callback reads it through the
        // handle and gets the old one as an argument. Nothing compares the two: storing an equal
        // text calls the callbacks as well.
        oldValue = std::exchange(variable->info.value, change->value);
        // A callback attached while these run is first called at the next change.
        callbacks = variable->callbacks;
        observer = state_->changeObserver;
    }
    // Callbacks may call back into the registry, so none runs under the lock.
    CVarWrapper handle(shared_from_this(), variable);
    // A callback that sets the same variable starts a nested store(), which finishes first; the
    // remaining callbacks here then read the newer value through the handle.
    for (const auto& callback : callbacks) {
        PluginCallScope call("value-changed callback for " + change->name, callback->module);
        try {
            callback->call(oldValue, handle);
        } catch (...) {
            // An error passed on from here skips the remaining callbacks and the observer, though
            // the new value stays stored.
            call.rethrow();
        }
    }
    if (observer) observer(*change);
    return SetResult::Stored;
}

void ConsoleVariables::attach(ConsoleVariable& variable, ValueChangedCallback callback) {
    enter(HostOperation::AddOnValueChanged);
    std::lock_guard lock(state_->mutex);
    if (variable.removed) return;
    // The module name is taken now, while the attaching plugin call is under way; outside such a
    // call it stays empty.
    const PluginCall* attaching = pluginCallUnderWay();
    variable.callbacks.push_back(std::make_shared<AttachedCallback>(
        AttachedCallback{std::move(callback), attaching ? attaching->module : std::string()}));
    variable.info.callbackCount = variable.callbacks.size();
}

// Must not take the registry's lock: registerVariable() and handleFor() build wrappers while
// holding it, and locking again would deadlock.
void ConsoleVariables::handleOpened(ConsoleVariable& variable) noexcept {
    variable.handles.fetch_add(1);
}

void ConsoleVariables::handleClosed(ConsoleVariable& variable) noexcept {
    variable.handles.fetch_sub(1);
}

}  // namespace pluginsdk
