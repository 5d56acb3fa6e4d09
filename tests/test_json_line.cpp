// The tests' JSON reader, which every test of the host program's output relies on.
#include <gtest/gtest.h>

#include <string>

#include "support/json_line.h"

namespace {

struct NumberCase {
    const char* written;
    bool isJson;
};

}  // namespace

// The refused rows include forms that C's own number parsing takes, such as nan, 0x1A, +1, .5 and
// 1., so a reader that merely passed the text to strtod would fail here.
TEST(JsonLine, ReadsNumbersByJsonsGrammarOnly) {
    const NumberCase cases[] = {
        {"0", true},      {"-0", true},     {"7", true},    {"-12", true},   {"0.5", true},
        {"-1.25", true},  {"1e5", true},    {"1E+5", true}, {"2e-10", true}, {"10.0e-03", true},
        {"nan", false},   {"NaN", false},   {"inf", false}, {"-inf", false}, {"Infinity", false},
        {"0x1A", false},  {"01", false},    {"-01", false}, {"+1", false},   {"1.", false},
        {".5", false},    {"-", false},     {"1e", false},  {"1e+", false},  {"--1", false},
        {"1.2.3", false}, {"1_000", false}, {"0b1", false},
    };
    for (const auto& c : cases) {
        const std::string line = std::string("{\"n\":") + c.written + "}";
        const auto object = parseJsonObject(line);
        EXPECT_EQ(object.has_value(), c.isJson) << c.written;
        if (object) {
            // The value comes back as it was written: 10.0e-03 stays that text and isn't turned
            // into 0.01.
            EXPECT_EQ(valueOf(*object, "n"), std::optional<std::string>(c.written));
        }
    }
}

TEST(JsonLine, ReadsLiteralsStringsAndTheirEscapes) {
    const auto object =
        parseJsonObject(R"({"a":true, "b":false,"c":null,"d":"x\"\\\/\n\u00e9\ud83d\ude00"})");
    ASSERT_TRUE(object);
    EXPECT_EQ(valueOf(*object, "a"), std::optional<std::string>("true"));
    EXPECT_EQ(valueOf(*object, "c"), std::optional<std::string>("null"));
    EXPECT_EQ(valueOf(*object, "d"),
              std::optional<std::string>("x\"\\/\n\xc3\xa9\xf0\x9f\x98\x80"));
    // Each line breaks one rule: a capitalised literal, an unknown escape, a raw control byte, a
    // trailing comma, text after the object, single quotes.
    for (const char* line : {R"({"a":True})", R"({"a":"\x41"})", "{\"a\":\"\x01\"}", R"({"a":1,})",
                             R"({"a":1} x)", R"({'a':1})"}) {
        EXPECT_FALSE(parseJsonObject(line)) << line;
    }
}
