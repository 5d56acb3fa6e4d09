// How halvane-host prints texts of any bytes: JSON string literals and lines for a terminal.
#include <gtest/gtest.h>

#include <string>

#include "printable_text.h"

namespace {

using namespace std::string_literals;

// The second test uses the same rows for terminalText, where the json field holds that function's
// expected result.
struct EscapeCase {
    const char* what;
    std::string given;
    std::string json;  // jsonString's result without its quotes
};

// Six ASCII characters, a backslash and "ufffd", not the encoded character. terminalText is
// expected to give the character's three bytes EF BF BD instead.
const std::string Replacement = "\\ufffd";

std::string replacements(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += Replacement;
    return out;
}

// Well-formed sequences pass through unchanged, even a C1 control, which JSON doesn't require to
// be escaped. After a bad byte, reading resumes at the very next one: in C3 C3 A9 the first byte
// is replaced and the other two are kept as one character. The NUL row needs the s suffix, as a
// plain literal would end at the zero byte.
TEST(HostTextEscaping, JsonStringsAreValidJsonInValidUtf8) {
    const EscapeCase cases[] = {
        {"empty", "", ""},
        {"plain", "on kickoff countdown", "on kickoff countdown"},
        {"quote and backslash", "a\"b\\c", "a\\\"b\\\\c"},
        {"named controls", "\n\r\t\b\f", "\\n\\r\\t\\b\\f"},
        {"escape byte", "\x1b[2J", "\\u001b[2J"},
        {"NUL", "a\0b"s, "a\\u0000b"},
        {"DEL", "\x7F", "\\u007f"},
        {"two bytes", "\xC3\xA9", "\xC3\xA9"},
        {"three bytes", "\xE2\x82\xAC", "\xE2\x82\xAC"},
        {"four bytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"C1 control", "\xC2\x9B", "\xC2\x9B"},
        {"highest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"overlong NUL", "\xC0\x80", replacements(2)},
        {"overlong two bytes", "\xC1\xBF", replacements(2)},
        {"overlong three bytes", "\xE0\x80\xAF", replacements(3)},
        {"overlong four bytes", "\xF0\x80\x80\xAF", replacements(4)},
        {"first surrogate", "\xED\xA0\x80", replacements(3)},
        {"last surrogate", "\xED\xBF\xBF", replacements(3)},
        {"past U+10FFFF", "\xF4\x90\x80\x80", replacements(4)},
        {"lead byte past F4", "\xF5\x80\x80\x80", replacements(4)},
        {"lone continuation byte", "a\x80z", "a" + Replacement + "z"},
        {"truncated at the end", "a\xE2\x82", "a" + replacements(2)},
        {"truncated before ASCII", "\xF0\x9F\x98x", replacements(3) + "x"},
        {"lone lead byte", "\xC3", Replacement},
        {"lead byte before a lead byte", "\xC3\xC3\xA9", Replacement + "\xC3\xA9"},
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(jsonString(c.given), "\"" + c.json + "\"") << c.what;
    }
}

TEST(HostTextEscaping, TerminalTextEscapesControlsAndKeepsQuotes) {
    const EscapeCase cases[] = {
        {"quote and backslash", "a\"b\\c", "a\"b\\c"},
        {"escape byte", "\x1b]0;x\x07", "\\u001b]0;x\\u0007"},
        {"DEL", "\x7F", "\\u007f"},
        {"C1 control", "\xC2\x9B[31m", "\\u009b[31m"},
        {"first character past the C1 controls", "\xC2\xA0", "\xC2\xA0"},
        {"invalid byte", "\xFF", "\xEF\xBF\xBD"},
        {"surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(terminalText(c.given), c.json) << c.what;
    }
}

// The limit counts bytes of the text, and the three dots come on top of it. A text of exactly
// MaxEchoedBytes is returned whole and without dots.
TEST(HostTextEscaping, AnExcerptNeverEndsInsideACharacter) {
    EXPECT_EQ(excerpt(std::string(MaxEchoedBytes, 'x')), std::string(MaxEchoedBytes, 'x'));
    EXPECT_EQ(excerpt(std::string(MaxEchoedBytes + 1, 'x')),
              std::string(MaxEchoedBytes, 'x') + "...");
    // A two-byte character that would straddle the cut is left out whole.
    const std::string straddling = std::string(MaxEchoedBytes - 1, 'x') + "\xC3\xA9";
    // The text is one byte over the limit. A cut at the limit would keep C3 without its A9, so the
    // excerpt goes back one byte further.
    EXPECT_EQ(excerpt(straddling), std::string(MaxEchoedBytes - 1, 'x') + "...");
    // A byte that is no part of UTF-8 is a character of its own: a run of them is cut at the limit.
    const std::string stray = "window" + std::string(MaxEchoedBytes, '\x8F');
    // 8F has the form of a continuation byte. A cut that stepped back over such bytes in search of
    // a lead byte would lose the whole run and leave just "window"; the excerpt must keep all but
    // the last six bytes.
    EXPECT_EQ(excerpt(stray), stray.substr(0, MaxEchoedBytes) + "...");
}

}  // namespace
