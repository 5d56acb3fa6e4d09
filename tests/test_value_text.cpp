// How the host writes numbers: the shortest text that reads back as the same number.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "pluginsdk/host/value_text.h"
#include "support/named_case.h"

namespace {

// Fixed cases pin the exact text that numberText gives for chosen floats and doubles, and a sweep
// over sixty decades then checks that such text reads back. A short text can name a neighbouring
// number, so the sweep compares the values for exact equality, with both signs.
struct FloatCase {
    float number;
    const char* text;
};

TEST(ValueText, AFloatTakesAsManyDigitsAsItNeedsToReadBack) {
    const NamedCase<FloatCase> cases[] = {
        {"one digit", {0.1f, "0.1"}},
        {"four digits", {1.234f, "1.234"}},
        {"seven digits", {1.234567f, "1.234567"}},
        {"eight digits", {0.12345678f, "0.12345678"}},
        {"nine digits", {1.00000012f, "1.0000001"}},
        {"the float nearest a third", {1.0f / 3.0f, "0.33333334"}},
        {"a whole number of eight digits", {16777216.0f, "16777216"}},
        {"the largest float", {std::numeric_limits<float>::max(), "3.4028235e38"}},
        {"the smallest normal float", {std::numeric_limits<float>::min(), "1.1754944e-38"}},
        {"a negative fraction", {-2.5e-7f, "-2.5e-7"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pluginsdk::numberText(c.row.number), c.row.text) << c.name;
}

TEST(ValueText, ADoubleTakesUpToSeventeenDigits) {
    EXPECT_EQ(pluginsdk::numberText(0.1), "0.1");
    EXPECT_EQ(pluginsdk::numberText(1.0 / 3.0), "0.3333333333333333");
    // The sum lands one step above the double nearest 0.3, so "0.3" would read back as a different
    // number and all seventeen digits are needed.
    EXPECT_EQ(pluginsdk::numberText(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(pluginsdk::numberText(123456.7890123), "123456.7890123");
}

// Every float, across its range, reads back from its text as itself.
TEST(ValueText, EveryFloatReadsBackAsItself) {
    int checked = 0;
    // Each step multiplies by about 1.001, so going from 1e-30 to 1e30 takes about 141,000 steps;
    // the count below catches a sweep that ends early.
    for (float number = 1e-30f; number < 1e30f; number *= 1.0009765f, ++checked) {
        for (const float each : {number, -number}) {
            const std::string text = pluginsdk::numberText(each);
            ASSERT_EQ(std::strtof(text.c_str(), nullptr), each) << text;
            // The host's own reader has to agree with the standard library's on the same text.
            ASSERT_EQ(pluginsdk::floatValue(text), each) << text;
        }
    }
    EXPECT_GT(checked, 100000);
}

}  // namespace
