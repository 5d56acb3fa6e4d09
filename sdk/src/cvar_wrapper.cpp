/*
 * Gives plugins value-like handles to console variables and a manager that hands them out. A
 * handle shares ownership of both the registry and the variable, and its constructors, assignments
 * and destructor keep the variable's count of open handles exact. Values live as text in the
 * registry, so typed reads parse a fresh copy and typed writes are turned into text before they
 * are stored.
 */
#include <string>
#include <utility>

#include "pluginsdk/cvar.h"
#include "pluginsdk/host/console.h"
#include "pluginsdk/host/value_text.h"

CVarWrapper::CVarWrapper() noexcept = default;

CVarWrapper::CVarWrapper(std::shared_ptr<pluginsdk::ConsoleVariables> console,
                         std::shared_ptr<pluginsdk::ConsoleVariable> variable) noexcept
    : console_(std::move(console)), variable_(std::move(variable)) {
    if (variable_) pluginsdk::ConsoleVariables::handleOpened(*variable_);
}

CVarWrapper::CVarWrapper(const CVarWrapper& other) noexcept
    : console_(other.console_), variable_(other.variable_) {
    if (variable_) pluginsdk::ConsoleVariables::handleOpened(*variable_);
}

// The handle moves; the count stays.
CVarWrapper::CVarWrapper(CVarWrapper&& other) noexcept
    : console_(std::move(other.console_)), variable_(std::move(other.variable_)) {}

CVarWrapper& CVarWrapper::operator=(const CVarWrapper& other) noexcept {
    // The copy counts itself in and the move hands that count over. For a self-assignment the
    // count goes from 1 to 2 and back to 1.
    CVarWrapper copy(other);
    return *this = std::move(copy);
}

CVarWrapper& CVarWrapper::operator=(CVarWrapper&& other) noexcept {
    // Without this test a self-move would count the handle out while it still refers to the
    // variable.
    if (this == &other) return *this;
    // Counted out before variable_ is overwritten, which may release the last owner of the old
    // variable.
    if (variable_) pluginsdk::ConsoleVariables::handleClosed(*variable_);
    console_ = std::move(other.console_);
    variable_ = std::move(other.variable_);
    return *this;
}

CVarWrapper::~CVarWrapper() {
    if (variable_) pluginsdk::ConsoleVariables::handleClosed(*variable_);
}

// Test this before the other calls, which dereference both pointers. It stays true after the
// variable is removed from the registry.
CVarWrapper::operator bool() const noexcept {
    return variable_ != nullptr;
}

std::string CVarWrapper::getCVarName() const {
    return console_->nameOf(*variable_);
}

std::string CVarWrapper::getStringValue() const {
    return console_->valueOf(*variable_);
}

float CVarWrapper::getFloatValue() const {
    return pluginsdk::floatValue(getStringValue());
}

int CVarWrapper::getIntValue() const {
    return pluginsdk::intValue(getStringValue());
}

bool CVarWrapper::getBoolValue() const {
    // Goes through the whole part, so "0.5" reads as false and "-1" as true.
    return pluginsdk::boolValue(getStringValue());
}

void CVarWrapper::setValue(int value) {
    // The cast picks the double overload; a plain int would be ambiguous between double and float.
    setValue(pluginsdk::numberText(static_cast<double>(value)));
}

void CVarWrapper::setValue(float value) {
    // The float overload keeps 0.1f as "0.1"; widened to double first, it would be written with
    // many more digits.
    setValue(pluginsdk::numberText(value));
}

void CVarWrapper::setValue(const std::string& value) {
    // The numeric overloads end here too, so one setValue enters the operation once.
    // ConsoleVariables::set does not enter it.
    console_->enter(pluginsdk::HostOperation::SetValue);
    console_->store(variable_, value, true);
}

void CVarWrapper::addOnValueChanged(ValueChangedCallback callback) {
    // No enter here, because attach does it itself.
    console_->attach(*variable_, std::move(callback));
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
    // The value is left unset, as registerVariable fills it from the default.
    return console_->registerVariable(info);
}

CVarWrapper CVarManagerWrapper::getCvar(std::string name) {
    return console_->handleFor(name);
}
