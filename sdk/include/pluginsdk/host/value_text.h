#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pluginsdk/api.h"

namespace pluginsdk {

// How the host writes and reads the values of console variables, the one rule for the console,
// the handles, the host program and the validator.
//
// A number is written as an optional sign, decimal digits with an optional fraction, and an
// optional exponent, with nothing before or after it: "2", "-0.5", ".5", "1e-7". White space,
// hexadecimal, "inf" and "nan" are no numbers.

// [any thread] The number the text writes, or nullopt for any other text. A number beyond the range
// of a double reads as the infinity of its sign.
PLUGINSDK_API std::optional<double> parseNumber(std::string_view text);

// [any thread] The shortest text that parseNumber reads back as this number: whole numbers without
// a fraction
// ("2", "-15"), others with just enough digits ("0.1", "2e-10"). Also a valid JSON number. A
// number that is not finite is written as the nearest finite one, NaN as 0.
PLUGINSDK_API std::string numberText(double number);
// [any thread] The shortest text that reads back as this float ("0.1" for 0.1f).
PLUGINSDK_API std::string numberText(float number);

// [any thread] A stored value read as a number: what parseNumber reads from it, or 0 when it is
// no number, kept within the range of the result's type.
PLUGINSDK_API float floatValue(std::string_view text);
PLUGINSDK_API int intValue(std::string_view text);    // [any thread] the whole part, toward zero
PLUGINSDK_API bool boolValue(std::string_view text);  // [any thread] intValue is not 0

}  // namespace pluginsdk
