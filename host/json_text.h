#pragma once

#include <string>

// `text` as a JSON string literal, quotes included. Control characters are escaped, valid UTF-8 is
// passed through, and each byte that is not part of valid UTF-8 becomes U+FFFD, so the result is
// always valid JSON in valid UTF-8.
std::string jsonString(const std::string& text);
