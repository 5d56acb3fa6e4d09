/*
 * Turns a Windows error code into text for messages, falling back on the number when no words are
 * left for it.
 */
#pragma once

#if defined(_WIN32)
#  include <windows.h>

#  include <string>

#  include "pluginsdk/host/native_path.h"

// Windows' own words for an error code, in UTF-8, without the line end.
inline std::string systemErrorText(DWORD code) {
    wchar_t text[512] = {};
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, text, sizeof text / sizeof *text, nullptr);
    // Cuts from the end, so "Access is denied." with its line end becomes "Access is denied".
    while (length > 0 && (text[length - 1] == L'\r' || text[length - 1] == L'\n' ||
                          text[length - 1] == L' ' || text[length - 1] == L'.')) {
        --length;
    }
    if (length == 0) return "error " + std::to_string(code);
    return pluginsdk::utf8FromWide(std::wstring(text, length));
}
#endif
