/*
 * Implements the handle and the manager that plugins use as a thin layer over the ConsoleVariables
 * registry. A handle builds its State in raw room inside itself, so the constructors use placement
 * new and the destructor ends it by hand. Reads fetch the current text from the registry and
 * convert it; writes turn the value into text for store(). An empty handle may be tested, copied,
 * assigned and destroyed, but the other methods need one that refers to a variable.
 */
#include <new>
#include <string>
#include <utility>

#include "pluginsdk/cvar.h"
#include "pluginsdk/host/console.h"
#include "pluginsdk/host/value_text.h"

// This SDK's handle, kept in the room the header gives for any host's.
struct CVarWrapper::State {
    // Keeps the registry alive as long as a handle refers to it. Both pointers are null in an
    // empty handle.
    std::shared_ptr<pluginsdk::ConsoleVariables> console;
    std::shared_ptr<pluginsdk::ConsoleVariable> variable;
};

CVarWrapper::State& CVarWrapper::state() noexcept {
    static_assert(sizeof(State) <= Room && alignof(State) <= RoomAlignment,
                  "the SDK's handle does not fit the room the header gives it");
    return *std::launder(reinterpret_cast<State*>(room_));
}

const CVarWrapper::State& CVarWrapper::state() const noexcept {
    return *std::launder(reinterpret_cast<const State*>(room_));
}

CVarWrapper::CVarWrapper() noexcept {
    new (room_) State{};
}

CVarWrapper::CVarWrapper(std::shared_ptr<pluginsdk::ConsoleVariables> console,
                         std::shared_ptr<pluginsdk::ConsoleVariable> variable) noexcept {
    new (room_) State{std::move(console), std::move(variable)};
    if (state().variable) pluginsdk::ConsoleVariables::handleOpened(*state().variable);
}

CVarWrapper::CVarWrapper(const CVarWrapper& other) noexcept {
    new (room_) State{other.state()};
    if (state().variable) pluginsdk::ConsoleVariables::handleOpened(*state().variable);
}

// The handle moves; the count stays.
CVarWrapper::CVarWrapper(CVarWrapper&& other) noexcept {
    // Moving empties the other handle's pointers, so its destructor counts nothing out.
    new (room_) State{std::move(other.state())};
}

CVarWrapper& CVarWrapper::operator=(const CVarWrapper& other) noexcept {
    // The copy counts itself in before the old variable is counted out. For h = h the count goes
    // from 1 to 2 and back to 1.
    CVarWrapper copy(other);
    return *this = std::move(copy);
}

CVarWrapper& CVarWrapper::operator=(CVarWrapper&& other) noexcept {
    // Without this test a self-move would count out a handle that still exists.
    if (this == &other) return *this;
    // Has to come before the assignment, which replaces the pointer and may free the old variable.
    if (state().variable) pluginsdk::ConsoleVariables::handleClosed(*state().variable);
    state() = std::move(other.state());
    return *this;
}

CVarWrapper::~CVarWrapper() {
    if (state().variable) pluginsdk::ConsoleVariables::handleClosed(*state().variable);
    state().~State();
}

CVarWrapper::operator bool() const noexcept {
    return state().variable != nullptr;
}

std::string CVarWrapper::getCVarName() const {
    return state().console->nameOf(*state().variable);
}

std::string CVarWrapper::getStringValue() const {
    return state().console->valueOf(*state().variable);
}

float CVarWrapper::getFloatValue() const {
    return pluginsdk::floatValue(getStringValue());
}

int CVarWrapper::getIntValue() const {
    return pluginsdk::intValue(getStringValue());
}

bool CVarWrapper::getBoolValue() const {
    // Goes by the whole part: "-1" is true, while "0.5" and text that is no number are false.
    return pluginsdk::boolValue(getStringValue());
}

void CVarWrapper::setValue(int value) {
    // A double holds a 32-bit int exactly; through float, 16777217 would become 16777216.
    setValue(pluginsdk::numberText(static_cast<double>(value)));
}

void CVarWrapper::setValue(float value) {
    // Uses the float overload, so 0.1f is written "0.1" and not with the extra digits of its
    // double value.
    setValue(pluginsdk::numberText(value));
}

void CVarWrapper::setValue(const std::string& value) {
    state().console->enter(pluginsdk::HostOperation::SetValue);
    // A refused text, such as "abc" for a variable with bounds, leaves the old value and calls no
    // callback.
    state().console->store(state().variable, value, true);
}

void CVarWrapper::addOnValueChanged(ValueChangedCallback callback) {
    state().console->attach(*state().variable, std::move(callback));
}

CVarManagerWrapper::CVarManagerWrapper(
    std::shared_ptr<pluginsdk::ConsoleVariables> console) noexcept
    : console_(std::move(console)) {}

CVarWrapper CVarManagerWrapper::registerCvar(std::string name, std::string defaultValue,
                                             std::string description, bool searchable, bool hasMin,
                                             float min, bool hasMax, float max, bool saveToConfig) {
    pluginsdk::VariableInfo info;
    info.name = std::move(name);
    info.defaultValue = std::move(defaultValue);
    info.description = std::move(description);
    info.searchable = searchable;
    info.hasMin = hasMin;
    info.min = min;
    info.hasMax = hasMax;
    info.max = max;
    info.saveToConfig = saveToConfig;
    return console_->registerVariable(info);
}

CVarWrapper CVarManagerWrapper::getCvar(std::string name) {
    // An unknown name gives an empty handle, so test it before use.
    return console_->handleFor(name);
}
