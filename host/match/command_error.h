#pragma once

#include <stdexcept>
#include <string>

// A command the host could not carry out; message() says why. The message may echo bytes of the
// script, NUL included, so what() can end early; message() holds it whole.
class CommandError : public std::runtime_error {
public:
    explicit CommandError(const std::string& message)
        : std::runtime_error(message), message_(message) {}
    const std::string& message() const { return message_; }

private:
    std::string message_;
};
