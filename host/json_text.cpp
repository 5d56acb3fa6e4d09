/*
 * Turns a byte string into a quoted JSON string that is valid UTF-8 whatever the input holds.
 * jsonString walks the bytes: ASCII is copied or escaped, and from 0x80 up utf8SequenceLength
 * decides whether a whole sequence is copied or one byte replaced.
 */
#include "json_text.h"

#include <cstdio>

namespace {

// The length of the valid UTF-8 sequence that starts at `at`, or 0.
std::size_t utf8SequenceLength(const std::string& text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned int codepoint = 0;
    // C0 and C1 could start only overlong forms, and 80 to BF are continuation bytes, so as lead
    // bytes they fall through to 0.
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
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0u) != 0x80u) return 0;
        codepoint = (codepoint << 6) | (next & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
    const unsigned int smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The length picks the smallest value allowed: E0 80 AF decodes to 0x2F, below 0x800, and
    // gives 0; ED A0 80 decodes to the surrogate 0xD800.
    if (codepoint < smallest[length] || (codepoint >= 0xD800 && codepoint <= 0xDFFF) ||
        codepoint > 0x10FFFF) {
        return 0;
    }
    return length;
}

}  // namespace

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x80) {
            const std::size_t length = utf8SequenceLength(text, at);
            if (length == 0) {
                out += "\\ufffd";
                // Steps over one byte, so the next is judged afresh: a text ending in E2 82 gives
                // two replacements.
                ++at;
            } else {
                out.append(text, at, length);
                at += length;
            }
            continue;
        }
        switch (byte) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                out += escaped;
            } else {
                out += static_cast<char>(byte);
            }
        }
        ++at;
    }
    out += '"';
    return out;
}
