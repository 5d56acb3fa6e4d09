// The number unit: the input read as a text, and its first bytes as a double and a float written
// and read back.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <regex>
#include <string>
#include <string_view>

#include "pluginsdk/host/value_text.h"
#include "support/property.h"

namespace {

using pluginsdk::numberText;
using pluginsdk::parseNumber;

// The grammar regex_match follows recursively, byte by byte: longer texts would only exhaust the
// stack of the check itself.
constexpr std::size_t LongestTextForTheGrammar = 256;

bool writesANumber(const std::string& text) {
    static const std::regex number(R"([+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?)");
    return std::regex_match(text, number);
}

bool isJsonNumber(const std::string& text) {
    static const std::regex number(R"(-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?)");
    return std::regex_match(text, number);
}

// The significant digits of a number's text: its mantissa's digits, leading zeros left out.
int significantDigits(const std::string& text) {
    int digits = 0;
    bool leading = true;
    for (char c : text.substr(0, text.find('e'))) {
        if (c < '0' || c > '9') continue;
        if (leading && c == '0') continue;
        leading = false;
        ++digits;
    }
    return digits;
}

template <typename Number>
Number finiteFormOf(Number number) {
    if (std::isnan(number)) return 0;
    if (std::isinf(number))
        return number > 0 ? std::numeric_limits<Number>::max()
                          : std::numeric_limits<Number>::lowest();
    return number;
}

// A double's text reads back as it, is a JSON number, and has no digit more than that needs.
void checkWriting(double number) {
    const std::string text = numberText(number);
    const double expected = finiteFormOf(number);
    require(isJsonNumber(text), "a number's text is a JSON number: " + text);
    const auto read = parseNumber(text);
    require(read.has_value() && *read == expected, "a double reads back from its text: " + text);
    require(numberText(*read) == text, "a number's text is written again the same: " + text);
    if (std::nearbyint(expected) == expected && std::fabs(expected) < 1e15) {
        require(text.find_first_of(".e") == std::string::npos,
                "a whole number is written without fraction or exponent: " + text);
        return;
    }
    const int digits = significantDigits(text);
    if (digits <= 1) return;
    char shorter[64];
    std::snprintf(shorter, sizeof shorter, "%.*g", digits - 1, expected);
    require(std::strtod(shorter, nullptr) != expected,
            "a double's text has no digit more than it needs: " + text);
}

// A float's text reads back as it, through the reading the console gives a float variable.
void checkWriting(float number) {
    const std::string text = numberText(number);
    const float expected = finiteFormOf(number);
    require(isJsonNumber(text), "a float's text is a JSON number: " + text);
    require(std::strtof(text.c_str(), nullptr) == expected, "a float reads back: " + text);
    require(pluginsdk::floatValue(text) == expected,
            "a float reads back as the console reads it: " + text);
}

// A text is a number exactly when it follows the grammar; what it reads as, the console's spelling
// of it reads as too, and a text that is no number reads as 0.
void checkReading(const std::string& text) {
    const auto read = parseNumber(text);
    if (text.size() <= LongestTextForTheGrammar) {
        require(read.has_value() == writesANumber(text),
                "parseNumber takes the texts the grammar writes");
    }
    if (!read) {
        require(pluginsdk::floatValue(text) == 0 && pluginsdk::intValue(text) == 0 &&
                    !pluginsdk::boolValue(text),
                "a text that is no number reads as 0");
        return;
    }
    const std::string spelling = numberText(*read);
    require(std::isfinite(pluginsdk::floatValue(text)), "a float reading is finite");
    require(pluginsdk::floatValue(text) == pluginsdk::floatValue(spelling) &&
                pluginsdk::intValue(text) == pluginsdk::intValue(spelling) &&
                pluginsdk::boolValue(text) == pluginsdk::boolValue(spelling),
            "a number and its spelling read the same: " + spelling);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkReading(std::string(reinterpret_cast<const char*>(data), size));
    if (size >= sizeof(double)) {
        double number;
        std::memcpy(&number, data, sizeof number);
        checkWriting(number);
    }
    if (size >= sizeof(float)) {
        float number;
        std::memcpy(&number, data, sizeof number);
        checkWriting(number);
    }
    return 0;
}
