#pragma once

#include <string>

#include <string_view>

// Texts from scripts, settings files and the plugin: read as byte strings of any content, NUL
// included, and made safe to print.

// `text` without the UTF-8 byte-order mark that some editors write at the start of a file.
std::string_view withoutByteOrderMark(std::string_view text);

// `text` as a JSON string literal, quotes included. Control characters are escaped, valid UTF-8 is
// passed through, and each byte that is not part of valid UTF-8 becomes U+FFFD, so the result is
// always valid JSON in valid UTF-8.
std::string jsonString(const std::string& text);

// `text` for a terminal: control characters escaped as in a JSON string (`\n`, `\u001b`), the C1
// controls of Unicode as well, and each byte that is not part of valid UTF-8 shown as U+FFFD.
// Quotes and backslashes stay as they are.
std::string terminalText(const std::string& text);

// An offending text as a message echoes it: its first MaxEchoedBytes bytes, never half a UTF-8
// sequence, followed by "..." when it was longer.
inline constexpr std::size_t MaxEchoedBytes = 80;
std::string excerpt(const std::string& text);
// `message` with each place that holds `text` holding excerpt(text) instead: a message that names
// a path it was given, echoed as other texts are.
std::string withExcerptOf(const std::string& message, const std::string& text);
