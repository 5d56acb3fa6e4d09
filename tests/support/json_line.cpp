/*
 * Parses one flat JSON object from a line. parseJsonObject makes a Reader whose methods share one
 * position, at_, and move it past what they accept; nullopt from a key, a value or a missing mark
 * ends the whole parse, so a failed step need not put at_ back. Values end up as text, strings
 * decoded to UTF-8 and numbers kept as spelled, and valueOf looks them up by key.
 */
#include "support/json_line.h"

#include <cctype>
#include <cstring>

namespace {

class Reader {
public:
    explicit Reader(const std::string& text) : text_(text) {}

    std::optional<JsonObject> object() {
        JsonObject fields;
        skipSpace();
        if (!take('{')) return std::nullopt;
        skipSpace();
        if (take('}')) return finished(fields);
        do {
            skipSpace();
            // A key must follow each comma, so {"a":1,} fails here at the brace.
            auto key = string();
            skipSpace();
            if (!key || !take(':')) return std::nullopt;
            skipSpace();
            // A nested object or array goes to literal(), which refuses it, since it begins
            // neither a word nor a number.
            auto value = peek() == '"' ? string() : literal();
            if (!value) return std::nullopt;
            fields.emplace_back(*key, *value);
            skipSpace();
        } while (take(','));
        if (!take('}')) return std::nullopt;
        return finished(fields);
    }

private:
    std::optional<JsonObject> finished(JsonObject& fields) {
        skipSpace();
        // Anything but spaces and tabs after the closing brace fails the line, a line feed
        // included.
        if (at_ != text_.size()) return std::nullopt;
        return std::move(fields);
    }

    // The '\0' given at the end matches none of the characters take() is asked for, so take()
    // needs no bounds check of its own.
    char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    bool take(char c) {
        if (peek() != c) return false;
        ++at_;
        return true;
    }
    void skipSpace() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    }

    std::optional<unsigned> hex4() {
        if (at_ + 4 > text_.size()) return std::nullopt;
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
            const int digit = std::isdigit(static_cast<unsigned char>(c))
                                  ? c - '0'
                                  : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
            value = value * 16 + static_cast<unsigned>(digit);
        }
        return value;
    }

    // Each byte after the first carries six bits: 0xE9 becomes 0xC3 0xA9.
    static void appendUtf8(std::string& out, unsigned codepoint) {
        if (codepoint < 0x80) {
            out += static_cast<char>(codepoint);
        } else if (codepoint < 0x800) {
            out += static_cast<char>(0xC0 | (codepoint >> 6));
            out += static_cast<char>(0x80 | (codepoint & 0x3F));
        } else if (codepoint < 0x10000) {
            out += static_cast<char>(0xE0 | (codepoint >> 12));
            out += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (codepoint & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (codepoint >> 18));
            out += static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (codepoint & 0x3F));
        }
    }

    std::optional<std::string> string() {
        if (!take('"')) return std::nullopt;
        std::string out;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') return out;
            // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative
            // there and be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
            if (c != '\\') {
                out += c;
                continue;
            }
            // At the end of the text this is '\0', which the default case refuses before at_, by
            // then past the end, is used again.
            const char escaped = peek();
            ++at_;
            switch (escaped) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'u': {
                auto unit = hex4();
                if (!unit) return std::nullopt;
                unsigned codepoint = *unit;
                if (codepoint >= 0xD800 && codepoint <= 0xDBFF) {
                    if (!take('\\') || !take('u')) return std::nullopt;
                    auto low = hex4();
                    if (!low || *low < 0xDC00 || *low > 0xDFFF) return std::nullopt;
                    codepoint = 0x10000 + ((codepoint - 0xD800) << 10) + (*low - 0xDC00);
                }
                appendUtf8(out, codepoint);
                break;
            }
            default:
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    std::optional<std::string> literal() {
        for (const char* word : {"true", "false", "null"}) {
            // Only the word's own letters are checked; after the "true" of "trueX", object() finds
            // neither a comma nor a brace and fails.
            if (text_.compare(at_, std::strlen(word), word) == 0) {
                at_ += std::strlen(word);
                return std::string(word);
            }
        }
        return number();
    }

    bool digit() const { return std::isdigit(static_cast<unsigned char>(peek())) != 0; }
    std::size_t digits() {
        const std::size_t start = at_;
        while (digit()) ++at_;
        return at_ - start;
    }

    // JSON's number: -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
    std::optional<std::string> number() {
        const std::size_t start = at_;
        take('-');
        // A leading 0 stands alone: for 01 the number ends after the 0, and object() refuses the 1
        // that is left.
        if (!take('0') && (!digit() || digits() == 0)) return std::nullopt;
        if (take('.') && digits() == 0) return std::nullopt;
        if (take('e') || take('E')) {
            if (!take('+')) take('-');
            if (digits() == 0) return std::nullopt;
        }
        return text_.substr(start, at_ - start);
    }

    // A reference, so the text must outlive the Reader.
    const std::string& text_;
    std::size_t at_ = 0;
};

}  // namespace

std::optional<JsonObject> parseJsonObject(const std::string& line) {
    return Reader(line).object();
}

std::optional<std::string> valueOf(const JsonObject& object, const std::string& key) {
    for (const auto& [name, value] : object) {
        // With a repeated key, the first one's value is returned.
        if (name == key) return value;
    }
    return std::nullopt;
}
