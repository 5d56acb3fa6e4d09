#pragma once

#include <string>

#include "pluginsdk/api.h"
#include "pluginsdk/host/plugin_error.h"

namespace pluginsdk {

// One call from the host into a plugin, while it is under way: what is called ("onLoad",
// "value-changed callback for NAME") and the module's path as the host was given it (empty where
// the caller does not know it). Each thread keeps its own innermost one.
struct PluginCall {
    std::string call;
    std::string module;
    const PluginCall* outer = nullptr;
};

// Marks a call into a plugin as under way on this thread for its lifetime; the host holds one
// around each of its calls into a plugin, on the stack, so that a crash and an error both can name
// the call.
class PLUGINSDK_API PluginCallScope {
public:
    PluginCallScope(std::string call, std::string module);  // [any thread]
    ~PluginCallScope();                                     // [the same thread]
    PluginCallScope(const PluginCallScope&) = delete;
    PluginCallScope& operator=(const PluginCallScope&) = delete;

    // Both inline, as errorInFlight() is: the error being handled is the caller's runtime's.
    // [the same thread] Inside a catch block around the call: the error being handled as a text
    // that names the call and the module, "the plugin's CALL in MODULE failed: WHAT".
    std::string failure() const {
        const std::string where = record_.module.empty() ? "" : " in " + record_.module;
        return "the plugin's " + record_.call + where + " failed: " + errorInFlight();
    }
    // [the same thread] Inside such a catch block: passes the error on as a PluginError with
    // failure() as its message.
    [[noreturn]] void rethrow() const { throw PluginError(failure()); }

private:
    PluginCall record_;
};

// [any thread, async-signal-safe] The innermost call into a plugin under way on this thread, or
// null. Valid until that call returns.
PLUGINSDK_API const PluginCall* pluginCallUnderWay() noexcept;

}  // namespace pluginsdk
