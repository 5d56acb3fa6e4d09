#pragma once

#include <functional>
#include <memory>
#include <string>

#include "pluginsdk/api.h"

namespace pluginsdk {
class ConsoleVariables;
struct ConsoleVariable;
}  // namespace pluginsdk

class CVarWrapper;

// Runs after every change of a variable's value; receives the value from before the change and a
// handle that reads the new one. It runs on the thread that made the change (the game thread for
// the console, the render thread for a settings page), outside the console's locks, so it may use
// the console itself. The host keeps it until it discards the plugin's callbacks.
using ValueChangedCallback = std::function<void(std::string oldValue, CVarWrapper variable)>;

// A copyable handle to one console variable; an empty handle fails the truth test and must not be
// used otherwise. Handles may be used from any thread. The console counts the handles to each
// variable: every copy counts itself in, and every release (destruction, assignment, being moved
// from) counts itself out.
class PLUGINSDK_API CVarWrapper {
public:
    CVarWrapper() noexcept;
    CVarWrapper(std::shared_ptr<pluginsdk::ConsoleVariables> console,
                std::shared_ptr<pluginsdk::ConsoleVariable> variable) noexcept;
    CVarWrapper(const CVarWrapper& other) noexcept;
    CVarWrapper(CVarWrapper&& other) noexcept;
    CVarWrapper& operator=(const CVarWrapper& other) noexcept;
    CVarWrapper& operator=(CVarWrapper&& other) noexcept;
    ~CVarWrapper();

    explicit operator bool() const noexcept;

    std::string getCVarName() const;
    std::string getStringValue() const;
    float getFloatValue() const;
    int getIntValue() const;
    bool getBoolValue() const;

    // Stores the value, kept within the registered bounds, then runs every value-changed callback.
    void setValue(int value);
    void setValue(float value);
    void setValue(const std::string& value);

    void addOnValueChanged(ValueChangedCallback callback);

private:
    std::shared_ptr<pluginsdk::ConsoleVariables> console_;
    std::shared_ptr<pluginsdk::ConsoleVariable> variable_;
};

// The host's console-variable manager as a plugin sees it.
class PLUGINSDK_API CVarManagerWrapper {
public:
    explicit CVarManagerWrapper(std::shared_ptr<pluginsdk::ConsoleVariables> console) noexcept;

    // Returns the new variable, or the existing one with its current value if the name is taken.
    // `searchable` and `saveToConfig` are advice to the host's console and its saved configuration.
    CVarWrapper registerCvar(std::string name, std::string defaultValue,
                             std::string description = "", bool searchable = true,
                             bool hasMin = false, float min = 0.0f, bool hasMax = false,
                             float max = 0.0f, bool saveToConfig = true);

    // An empty handle if no variable has that name.
    CVarWrapper getCvar(std::string name);

private:
    std::shared_ptr<pluginsdk::ConsoleVariables> console_;
};
