#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace pluginsdk {

// What a host says of a thrown object that is no std::exception and so has no message of its own.
inline constexpr const char* NoStdExceptionText =
    "the plugin raised an exception that is no std::exception";

// An error the plugin raised, copied out of it: what() is the plugin's message, or
// NoStdExceptionText. An exception object the plugin threw lives in its module (its type, its
// what()), so one that must outlive the module passes on as this instead.
class PluginError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Both of these are inline on purpose: the error being handled belongs to the C++ runtime of the
// code that caught it, and a Windows module may carry a runtime of its own, where none would be.

// [any thread] Inside a catch block: the error being handled as a text, its what() or
// NoStdExceptionText.
inline std::string errorInFlight() {
    try {
        throw;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return NoStdExceptionText;
    }
}

// [any thread] Inside a catch block around one of the host's calls into a plugin (`call`, such as
// "onLoad"): passes the error on as a std::runtime_error that names the call and the module, "the
// plugin's onLoad in PATH failed: WHAT", whatever the plugin threw.
[[noreturn]] inline void rethrowNamingTheCall(const char* call, const std::string& modulePath) {
    throw std::runtime_error("the plugin's " + std::string(call) + " in " + modulePath +
                             " failed: " + errorInFlight());
}

}  // namespace pluginsdk
