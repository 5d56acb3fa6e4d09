/*
 * Converts setting text to numbers and back. Reading checks the whole text against a plain decimal
 * form before strtod sees it, then clamps the result to the wanted type. Writing looks for the
 * shortest text that reads back as the same number.
 */
#include "pluginsdk/host/value_text.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace pluginsdk {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Skips the digits from `at`; returns how many there were.
std::size_t skipDigits(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    return at - start;
}

// Accepts "5.", ".5" and "-1e3"; refuses ".", "1e", "0x10", "inf" and anything with spaces, since
// the scan must end exactly at the text's end.
bool writesANumber(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    std::size_t digits = skipDigits(text, at);
    if (at < text.size() && text[at] == '.') {
        ++at;
        digits += skipDigits(text, at);
    }
    if (digits == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        if (skipDigits(text, at) == 0) return false;
    }
    return at == text.size();
}

// "%g" spells exponents "e+07" and "e-07"; the number reads the same as "e7" and "e-7".
std::string withShortExponent(std::string text) {
    // "1e+07" loses its plus and leading zero to give "1e7"; the loop below keeps the last digit
    // even if it is a zero.
    const std::size_t e = text.find('e');
    if (e == std::string::npos) return text;
    std::size_t digits = e + 1;
    std::string sign;
    if (text[digits] == '-') sign = "-";
    if (text[digits] == '+' || text[digits] == '-') ++digits;
    while (digits + 1 < text.size() && text[digits] == '0') ++digits;
    return text.substr(0, e + 1) + sign + text.substr(digits);
}

// The unnamed parameter only picks the overload, so a float is compared after rounding to float,
// not double.
float readBack(const char* text, float) {
    return std::strtof(text, nullptr);
}

double readBack(const char* text, double) {
    return std::strtod(text, nullptr);
}

// With mostDigits significant digits every number of the type reads back exactly.
template <typename Number>
std::string shortestText(Number number, int mostDigits) {
    if (number == 0) return "0";  // negative zero too
    char text[64];
    // Whole numbers of modest size without an exponent, as people write them.
    if (std::nearbyint(number) == number && std::fabs(number) < static_cast<Number>(1e15)) {
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(number));
        return text;
    }
    // 0.1f stops at one digit, while the double sum 0.1 + 0.2 needs all 17: "0.30000000000000004".
    for (int digits = 1;; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(number));
        if (digits == mostDigits || readBack(text, number) == number) break;
    }
    return withShortExponent(text);
}

template <typename Number>
Number withinFiniteRange(double number) {
    // Clamping comes before the cast, which is undefined for values outside the type's range. NaN
    // becomes 0, and infinities become the largest finite values.
    constexpr double Largest = static_cast<double>(std::numeric_limits<Number>::max());
    if (std::isnan(number)) return 0;
    if (number > Largest) return std::numeric_limits<Number>::max();
    if (number < -Largest) return std::numeric_limits<Number>::lowest();
    return static_cast<Number>(number);
}

double numberIn(std::string_view text) {
    return parseNumber(text).value_or(0.0);
}

}  // namespace

std::optional<double> parseNumber(std::string_view text) {
    if (!writesANumber(text)) return std::nullopt;
    // strtod reads the sign, digits, point and exponent checked above and nothing else.
    const std::string terminated(text);
    // A view need not end in a null, hence the copy. "1e999" comes back as infinity, which the
    // typed readers clamp.
    return std::strtod(terminated.c_str(), nullptr);
}

std::string numberText(double number) {
    return shortestText(withinFiniteRange<double>(number), 17);
}

std::string numberText(float number) {
    return shortestText(withinFiniteRange<float>(static_cast<double>(number)), 9);
}

float floatValue(std::string_view text) {
    return withinFiniteRange<float>(numberIn(text));
}

int intValue(std::string_view text) {
    // Fractions drop toward zero, so "-2.9" gives -2. Text that is no number counts as 0.
    const double whole = std::trunc(numberIn(text));
    if (std::isnan(whole)) return 0;
    if (whole <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (whole >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(whole);
}

bool boolValue(std::string_view text) {
    // Goes through the truncated integer, so "0.5" is false and "-1" is true.
    return intValue(text) != 0;
}

}  // namespace pluginsdk
