// The JSON and terminal escaping, the excerpt a message echoes, and the byte-order mark.
#include <cstdint>
#include <string>
#include <string_view>

#include "printable_text.h"
#include "support/json_output.h"
#include "support/property.h"
#include "support/utf8.h"

namespace {

bool isControl(const std::string& unit) {
    const auto lead = static_cast<unsigned char>(unit[0]);
    return lead < 0x20 || lead == 0x7F ||
           (unit.size() == 2 && lead == 0xC2 && static_cast<unsigned char>(unit[1]) <= 0x9F);
}

// A JSON reader gives the text back, each stray byte as U+FFFD; each character is escaped on its
// own.
void checkJson(const std::string& text) {
    const std::string literal = jsonString(text);
    require(isValidUtf8(literal), "a JSON string is valid UTF-8");
    const auto object = parseJsonObject("{\"text\":" + literal + "}");
    require(object && valueOf(*object, "text") == withReplacements(text),
            "a JSON string reads back as its text");
    std::string pieces;
    for (const std::string& unit : unitsOf(text)) {
        const std::string piece = jsonString(unit);
        pieces += piece.substr(1, piece.size() - 2);
    }
    require(literal == "\"" + pieces + "\"", "JSON escapes each character on its own");
}

// A terminal is given no control character and valid UTF-8; printable characters pass as they
// are; each character is escaped on its own.
void checkTerminal(const std::string& text) {
    const std::string shown = terminalText(text);
    require(isValidUtf8(shown), "a terminal text is valid UTF-8");
    std::string pieces;
    bool printable = true;
    for (const std::string& unit : unitsOf(shown))
        require(!isControl(unit), "a terminal text holds no control character");
    for (const std::string& unit : unitsOf(text)) {
        pieces += terminalText(unit);
        printable = printable && !isControl(unit);
    }
    require(shown == pieces, "a terminal text escapes each character on its own");
    if (printable) require(shown == withReplacements(text), "printable text passes as it is");
}

// The excerpt is the longest start of at most MaxEchoedBytes bytes that does not cut a character.
void checkExcerpt(const std::string& text) {
    const std::string shown = excerpt(text);
    if (text.size() <= MaxEchoedBytes) {
        require(shown == text, "a short text is echoed whole");
        return;
    }
    std::size_t longest = 0;
    for (std::size_t at = 0; at <= MaxEchoedBytes;) {
        longest = at;
        const std::size_t length = wellFormedLength(text, at);
        at += length == 0 ? 1 : length;
    }
    require(shown == text.substr(0, longest) + "...",
            "a long text is echoed up to the last whole character within the limit");
}

void checkByteOrderMark(const std::string& text) {
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    const std::string_view rest = withoutByteOrderMark(text);
    require(rest == (text.starts_with(mark) ? std::string_view(text).substr(mark.size())
                                            : std::string_view(text)),
            "exactly a leading byte-order mark is skipped");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkJson(text);
    checkTerminal(text);
    checkExcerpt(text);
    checkByteOrderMark(text);
    return 0;
}
