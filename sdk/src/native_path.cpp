/*
 * Carries UTF-8 strings into filesystem paths and back and, on Windows, into the UTF-16 that its
 * wide calls take. There it also builds the prefixed form of a path that may exceed the usual
 * length limit.
 */
#include "pluginsdk/host/native_path.h"

#if defined(_WIN32)
#  include <windows.h>

#  include <vector>
#endif

namespace pluginsdk {

std::filesystem::path pathFromUtf8(const std::string& text) {
    // The char8_t type marks the bytes as UTF-8; from plain char, Windows would decode them in its
    // own narrow encoding.
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

std::string utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

#if defined(_WIN32)

std::wstring wideFromUtf8(const std::string& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // The first call only measures. With an explicit size no terminator is counted, so the string
    // gets exactly the converted units.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string utf8FromWide(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::wstring longPathForm(const std::string& path) {
    const std::wstring wide = wideFromUtf8(path);
    if (wide.rfind(L"\\\\?\\", 0) == 0 || wide.rfind(L"\\\\.\\", 0) == 0) return wide;
    // The prefix switches off the system's own path clean-up, so the path is made absolute first.
    // This length counts the terminator, while the second call's result does not: written >=
    // length means the path no longer fitted.
    const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0) return wide;
    std::vector<wchar_t> full(length);
    const DWORD written = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
    if (written == 0 || written >= length) return wide;
    const std::wstring fullPath(full.data(), written);
    // \\server\share becomes \\?\UNC\server\share, and C:\a becomes \\?\C:\a.
    if (fullPath.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + fullPath.substr(2);
    return L"\\\\?\\" + fullPath;
}

#endif

}  // namespace pluginsdk
