/*
 * Turns the exception being handled into text that no longer depends on the exception object. Both
 * functions belong inside a catch handler: a bare throw elsewhere terminates the program.
 */
#include "pluginsdk/host/plugin_error.h"

#include <exception>
#include <stdexcept>

namespace pluginsdk {

std::string errorInFlight() {
    try {
        throw;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return NoStdExceptionText;
    }
}

void rethrowNamingTheCall(const char* call, const std::string& modulePath) {
    throw std::runtime_error("the plugin's " + std::string(call) + " in " + modulePath +
                             " failed: " + errorInFlight());
}

}  // namespace pluginsdk
