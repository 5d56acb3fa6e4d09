/*
 * Turns byte strings of any content into text fit for JSON, a terminal or an error message. One
 * loop, in escaped, serves jsonString and terminalText, which differ only in the Escapes value
 * they pass; at a byte of 0x80 or more it asks utf8SequenceLength whether a valid character starts
 * there. excerpt uses the same check to cut a long text between characters, and withExcerptOf puts
 * that cut into a message already composed.
 */
#include "printable_text.h"

#include <cstdio>

namespace {

// The length of the valid UTF-8 sequence that starts at `at`, or 0.
std::size_t utf8SequenceLength(const std::string& text, std::size_t at) {
    // Needs `at` below text.size(); both callers check that before they ask.
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned int codepoint = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 and up only values past U+10FFFF, so
    // no branch takes them. A continuation byte (0x80 to 0xBF) in lead position is refused the
    // same way.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codepoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codepoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codepoint = lead & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text is invalid; returning here also keeps the loop
    // below from reading past the end.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0u) != 0x80u) return 0;
        // Each continuation byte adds its low six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        codepoint = (codepoint << 6) | (next & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
    const unsigned int smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // `smallest` is indexed by the length: E0 80 80 decodes to 0, below 0x800, and is refused as
    // overlong; ED A0 80 decodes to 0xD800, a surrogate.
    if (codepoint < smallest[length] || (codepoint >= 0xD800 && codepoint <= 0xDFFF) ||
        codepoint > 0x10FFFF) {
        return 0;
    }
    return length;
}

void appendEscape(std::string& out, unsigned int codepoint) {
    switch (codepoint) {
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    case '\b':
        out += "\\b";
        return;
    case '\f':
        out += "\\f";
        return;
    default:
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", codepoint);
        out += escaped;
    }
}

bool isControl(unsigned int codepoint) {
    return codepoint < 0x20 || codepoint == 0x7F;
}

// The second byte of a two-byte sequence for U+0080 to U+009F, whose lead byte is 0xC2.
bool isC1Control(const std::string& text, std::size_t at) {
    // Reads the byte after `at`, so the caller must first know that a valid two-byte sequence
    // starts there. That byte is then at least 0x80, which leaves only the upper bound to test.
    return static_cast<unsigned char>(text[at]) == 0xC2 &&
           static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

enum class Escapes { Json, Terminal };

std::string escaped(const std::string& text, Escapes escapes) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x80) {
            const std::size_t length = utf8SequenceLength(text, at);
            if (length == 0) {
                // Only one byte is consumed, so the scan picks up again at the very next one: a
                // truncated E2 82 gives two replacement characters. JSON gets the escape in ASCII,
                // the terminal the character's own three bytes.
                out += escapes == Escapes::Json ? "\\ufffd" : "\xEF\xBF\xBD";
                ++at;
            } else if (escapes == Escapes::Terminal && length == 2 && isC1Control(text, at)) {
                appendEscape(out, static_cast<unsigned char>(text[at + 1]));
                at += length;
            } else {
                out.append(text, at, length);
                at += length;
            }
            continue;
        }
        if (isControl(byte)) {
            // Both outputs need this: JSON forbids raw bytes below 0x20 in a string, and a raw
            // escape character would start a terminal command.
            appendEscape(out, byte);
        } else if (escapes == Escapes::Json && (byte == '"' || byte == '\\')) {
            out += '\\';
            out += static_cast<char>(byte);
        } else {
            out += static_cast<char>(byte);
        }
        ++at;
    }
    return out;
}

}  // namespace

std::string_view withoutByteOrderMark(std::string_view text) {
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    // A text shorter than the mark compares unequal and comes back whole. The result views the
    // caller's bytes, so it must not outlive them.
    if (text.substr(0, mark.size()) == mark) text.remove_prefix(mark.size());
    return text;
}

std::string jsonString(const std::string& text) {
    return '"' + escaped(text, Escapes::Json) + '"';
}

std::string terminalText(const std::string& text) {
    return escaped(text, Escapes::Terminal);
}

std::string excerpt(const std::string& text) {
    // Past this line the text has at least one byte more than the limit, so `next` in the loop
    // below is always a valid position.
    if (text.size() <= MaxEchoedBytes) return text;
    // The cut comes before the first character that would cross the limit; a byte that is not
    // part of valid UTF-8 is a character of its own.
    std::size_t end = 0;
    // `end` trails `next` by one character and stops at the last start within the limit. With 79
    // ASCII bytes and then a three-byte character, `next` goes from 79 to 82 and the cut is made
    // at 79.
    for (std::size_t next = 0; next <= MaxEchoedBytes;) {
        end = next;
        const std::size_t length = utf8SequenceLength(text, next);
        next += length == 0 ? 1 : length;
    }
    return text.substr(0, end) + "...";
}

std::string withExcerptOf(const std::string& message, const std::string& text) {
    // An empty text leaves here too; find would match it everywhere without moving on, and the
    // loop below would not end.
    if (text.size() <= MaxEchoedBytes) return message;
    const std::string cut = excerpt(text);
    std::string result;
    std::size_t from = 0;
    for (std::size_t at; (at = message.find(text, from)) != std::string::npos;) {
        result.append(message, from, at - from).append(cut);
        // The search goes on after the replaced place, so the inserted excerpt is never searched
        // itself.
        from = at + text.size();
    }
    return result.append(message, from);
}
