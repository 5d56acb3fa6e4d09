#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "pluginsdk/cvar.h"
#include "pluginsdk/host/console.h"

namespace {

// Values are kept as text; a text that is no number reads as 0.
double numberOf(const std::string& text) {
    char* end = nullptr;
    double number = std::strtod(text.c_str(), &end);
    return std::isfinite(number) ? number : 0.0;
}

}  // namespace

CVarWrapper::CVarWrapper() noexcept = default;

CVarWrapper::CVarWrapper(std::shared_ptr<pluginsdk::ConsoleVariables> console,
                         std::shared_ptr<pluginsdk::ConsoleVariable> variable) noexcept
    : console_(std::move(console)), variable_(std::move(variable)) {}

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
    return static_cast<float>(numberOf(getStringValue()));
}

int CVarWrapper::getIntValue() const {
    double number = std::trunc(numberOf(getStringValue()));
    if (number <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (number >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(number);
}

bool CVarWrapper::getBoolValue() const {
    return getIntValue() != 0;
}

void CVarWrapper::setValue(int value) {
    setValue(std::to_string(value));
}

void CVarWrapper::setValue(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    setValue(std::string(text));
}

void CVarWrapper::setValue(const std::string& value) {
    console_->enter(pluginsdk::HostOperation::SetValue);
    console_->store(variable_, value, true);
}

void CVarWrapper::addOnValueChanged(ValueChangedCallback callback) {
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
    return console_->registerVariable(info);
}

CVarWrapper CVarManagerWrapper::getCvar(std::string name) {
    return console_->handleFor(name);
}
