#include "pluginsdk/host/console.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace pluginsdk {

struct ConsoleVariable {
    VariableInfo info;  // info.callbackCount is kept equal to callbacks.size()
    std::vector<std::shared_ptr<ValueChangedCallback>> callbacks;
    bool removed = false;
};

namespace {

// The registry holds one reference of its own and the caller `localCopies`; every other one is a
// handle.
VariableInfo describe(const std::shared_ptr<ConsoleVariable>& variable, long localCopies) {
    VariableInfo info = variable->info;
    info.openHandles = static_cast<std::size_t>(variable.use_count() - 1 - localCopies);
    return info;
}

}  // namespace

struct ConsoleVariables::State {
    mutable std::mutex mutex;
    std::vector<std::shared_ptr<ConsoleVariable>> variables;  // in order of registration
    RegistrationObserver registrationObserver;
    ChangeObserver changeObserver;
    FaultPlanSlot faults;

    std::shared_ptr<ConsoleVariable> lookUp(const std::string& name) const {
        auto found = std::find_if(variables.begin(), variables.end(), [&](const auto& variable) {
            return variable->info.name == name;
        });
        return found == variables.end() ? nullptr : *found;
    }

    std::shared_ptr<ConsoleVariable> lockedLookUp(const std::string& name) const {
        std::lock_guard lock(mutex);
        return lookUp(name);
    }
};

namespace {

std::optional<double> parseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    double number = std::strtod(begin, &end);
    if (end != begin + text.size() || errno == ERANGE || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// Integral numbers are written without a fraction, so that "2" stays "2".
std::string formatNumber(double number) {
    char text[64];
    if (std::nearbyint(number) == number && std::fabs(number) < 1e15) {
        std::snprintf(text, sizeof text, "%.0f", number);
    } else {
        std::snprintf(text, sizeof text, "%.9g", number);
    }
    return text;
}

}  // namespace

ConsoleVariables::ConsoleVariables() : state_(std::make_unique<State>()) {}
ConsoleVariables::~ConsoleVariables() = default;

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
    for (const auto& variable : state_->variables) infos.push_back(describe(variable, 0));
    return infos;
}

std::optional<VariableInfo> ConsoleVariables::find(const std::string& name) const {
    std::lock_guard lock(state_->mutex);
    auto variable = state_->lookUp(name);
    if (!variable) return std::nullopt;
    return describe(variable, 1);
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
    variables.erase(found);
    return true;
}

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

void ConsoleVariables::useFaultPlan(std::shared_ptr<FaultPlan> plan) {
    state_->faults.use(std::move(plan));
}

void ConsoleVariables::enter(HostOperation operation) {
    state_->faults.enter(operation);
}

CVarWrapper ConsoleVariables::registerVariable(const VariableInfo& info) {
    enter(HostOperation::RegisterCvar);
    std::shared_ptr<ConsoleVariable> variable;
    RegistrationObserver observer;
    {
        std::lock_guard lock(state_->mutex);
        variable = state_->lookUp(info.name);
        if (variable) return CVarWrapper(shared_from_this(), variable);
        variable = std::make_shared<ConsoleVariable>();
        variable->info = info;
        variable->info.value = info.defaultValue;
        variable->info.callbackCount = 0;
        state_->variables.push_back(variable);
        observer = state_->registrationObserver;
    }
    if (observer) observer(variable->info);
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
    std::lock_guard lock(state_->mutex);
    return variable.info.value;
}

std::string ConsoleVariables::nameOf(const ConsoleVariable& variable) const {
    std::lock_guard lock(state_->mutex);
    return variable.info.name;
}

SetResult ConsoleVariables::store(const std::shared_ptr<ConsoleVariable>& variable,
                                  const std::string& value, bool bounded) {
    std::string name;
    std::string oldValue;
    std::string newValue;
    std::vector<std::shared_ptr<ValueChangedCallback>> callbacks;
    ChangeObserver observer;
    {
        std::lock_guard lock(state_->mutex);
        if (variable->removed) return SetResult::UnknownVariable;
        const VariableInfo& info = variable->info;
        newValue = value;
        if (bounded && (info.hasMin || info.hasMax)) {
            auto number = parseNumber(value);
            if (!number) return SetResult::NotANumber;
            double kept = *number;
            if (info.hasMin) kept = std::max(kept, static_cast<double>(info.min));
            if (info.hasMax) kept = std::min(kept, static_cast<double>(info.max));
            if (kept != *number) newValue = formatNumber(kept);
        }
        name = info.name;
        oldValue = std::exchange(variable->info.value, newValue);
        callbacks = variable->callbacks;
        observer = state_->changeObserver;
    }
    // Callbacks may call back into the registry, so none runs under the lock.
    CVarWrapper handle(shared_from_this(), variable);
    for (const auto& callback : callbacks) (*callback)(oldValue, handle);
    if (observer) observer(name, newValue);
    return SetResult::Stored;
}

void ConsoleVariables::attach(ConsoleVariable& variable, ValueChangedCallback callback) {
    enter(HostOperation::AddOnValueChanged);
    std::lock_guard lock(state_->mutex);
    if (variable.removed) return;
    variable.callbacks.push_back(std::make_shared<ValueChangedCallback>(std::move(callback)));
    variable.info.callbackCount = variable.callbacks.size();
}

}  // namespace pluginsdk
