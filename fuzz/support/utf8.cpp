/*
 * Splits byte strings by a table of well-formed UTF-8 sequences. wellFormedLength matches one
 * position against the table, and the other functions walk a text with it: a length of 0 means a
 * stray byte, which is a unit of its own, becomes U+FFFD or makes the text invalid.
 */
#include "support/utf8.h"

namespace {

struct Range {
    unsigned char low;
    unsigned char high;
};

// The byte ranges of each well-formed sequence after its lead byte.
struct Form {
    Range lead;
    std::size_t length;
    Range second;
};

constexpr Range Continuation{0x80, 0xBF};
// The narrowed second bytes rule out overlong forms (E0, F0), surrogates (ED) and values above
// U+10FFFF (F4). Leads without a row, such as C0 or F5, are never well formed.
constexpr Form Forms[] = {
    {{0x00, 0x7F}, 1, {}},           {{0xC2, 0xDF}, 2, Continuation},
    {{0xE0, 0xE0}, 3, {0xA0, 0xBF}}, {{0xE1, 0xEC}, 3, Continuation},
    {{0xED, 0xED}, 3, {0x80, 0x9F}}, {{0xEE, 0xEF}, 3, Continuation},
    {{0xF0, 0xF0}, 4, {0x90, 0xBF}}, {{0xF1, 0xF3}, 4, Continuation},
    {{0xF4, 0xF4}, 4, {0x80, 0x8F}},
};

bool within(unsigned char byte, Range range) {
    return byte >= range.low && byte <= range.high;
}

}  // namespace

// `at` must be below text.size(): at the end itself, text[at] reads as a zero byte and the result
// would be 1.
std::size_t wellFormedLength(const std::string& text, std::size_t at) {
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (const Form& form : Forms) {
        if (!within(byteAt(at), form.lead)) continue;
        if (form.length == 1) return 1;
        if (text.size() - at < form.length || !within(byteAt(at + 1), form.second)) return 0;
        for (std::size_t i = 2; i < form.length; ++i) {
            if (!within(byteAt(at + i), Continuation)) return 0;
        }
        return form.length;
    }
    return 0;
}

std::vector<std::string> unitsOf(const std::string& text) {
    std::vector<std::string> units;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = wellFormedLength(text, at);
        // Taking one byte after a failure keeps the walk moving: E2 82 41 gives three units, the
        // last being "A".
        const std::size_t taken = length == 0 ? 1 : length;
        units.push_back(text.substr(at, taken));
        at += taken;
    }
    return units;
}

std::string withReplacements(const std::string& text) {
    std::string out;
    for (const std::string& unit : unitsOf(text))
        out += wellFormedLength(unit, 0) == 0 ? "\xEF\xBF\xBD" : unit;
    return out;
}

bool isValidUtf8(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = wellFormedLength(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}
