#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "pluginsdk/api.h"

namespace pluginsdk {
class ConsoleVariables;
struct ConsoleVariable;
}  // namespace pluginsdk

class CVarWrapper;

// Runs after every change of a variable's value, on the thread that made it ([game thread] for
// the console, [render thread] for a settings page), outside the console's locks, so it may use
// the console itself. Receives the value from before the change and a handle that reads the new
// one. The host owns the callback from addOnValueChanged until it discards the plugin's
// callbacks, which it does before the plugin object dies.
using ValueChangedCallback = std::function<void(std::string oldValue, CVarWrapper variable)>;

// A copyable handle to one console variable; an empty handle fails the truth test and must not be
// used otherwise. A handle shares ownership of the console and the variable: it stays safe to use
// after the variable is removed, though it then stores nothing. The console counts the handles to
// each variable: every copy counts itself in, and every release (destruction, assignment, being
// moved from) counts itself out.
class PLUGINSDK_API CVarWrapper {
public:
    CVarWrapper() noexcept;  // [any thread] empty
    // [any thread] Made by the console only.
    CVarWrapper(std::shared_ptr<pluginsdk::ConsoleVariables> console,
                std::shared_ptr<pluginsdk::ConsoleVariable> variable) noexcept;
    CVarWrapper(const CVarWrapper& other) noexcept;             // [any thread]
    CVarWrapper(CVarWrapper&& other) noexcept;                  // [any thread]
    CVarWrapper& operator=(const CVarWrapper& other) noexcept;  // [any thread]
    CVarWrapper& operator=(CVarWrapper&& other) noexcept;       // [any thread]
    ~CVarWrapper();                                             // [any thread]

    explicit operator bool() const noexcept;  // [any thread]

    // [any thread] New texts, owned by the caller; the numbers as value_text.h reads a value.
    std::string getCVarName() const;
    std::string getStringValue() const;
    float getFloatValue() const;
    int getIntValue() const;
    bool getBoolValue() const;

    // [any thread] Stores the value, kept within the registered bounds, then runs every
    // value-changed callback on the calling thread.
    void setValue(int value);
    void setValue(float value);
    void setValue(const std::string& value);

    // [any thread] The host takes the callback over (see ValueChangedCallback).
    void addOnValueChanged(ValueChangedCallback callback);

    // Room for the handle of any plausible host SDK, whatever it keeps inside: a plugin holds
    // handles on its stack and the host writes into them, so a plugin's handle must be at least as
    // large as the host's. This SDK keeps its state in the room.
    static constexpr std::size_t Room = 64;
    static constexpr std::size_t RoomAlignment = 16;

private:
    struct State;
    State& state() noexcept;
    const State& state() const noexcept;

    alignas(RoomAlignment) unsigned char room_[Room];
};

// The host's console-variable manager as a plugin sees it. It shares ownership of the console;
// the host hands it to the plugin as a shared owner (BakkesModPlugin::managerHandle).
class PLUGINSDK_API CVarManagerWrapper {
public:
    // [any thread] Made by the console only (ConsoleVariables::makeManager).
    explicit CVarManagerWrapper(std::shared_ptr<pluginsdk::ConsoleVariables> console) noexcept;

    // [any thread] Returns the new variable, or the existing one with its current value if the
    // name is taken; the console owns the variable, the caller its handle. `searchable` and
    // `saveToConfig` are advice to the host's console and its saved configuration.
    CVarWrapper registerCvar(std::string name, std::string defaultValue,
                             std::string description = "", bool searchable = true,
                             bool hasMin = false, float min = 0.0f, bool hasMax = false,
                             float max = 0.0f, bool saveToConfig = true);

    // [any thread] A handle to the variable, or an empty one if no variable has that name.
    CVarWrapper getCvar(std::string name);

private:
    std::shared_ptr<pluginsdk::ConsoleVariables> console_;
};
