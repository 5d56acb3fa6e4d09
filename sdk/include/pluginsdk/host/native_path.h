#pragma once

#include <filesystem>
#include <string>

namespace pluginsdk {

// The host keeps every path and text as UTF-8 and turns it into the system's own form only where
// it calls the system: on Windows UTF-16 and the W functions, elsewhere the bytes as they are.

// [any thread] The path that the UTF-8 text names, and back; no code page stands between.
std::filesystem::path pathFromUtf8(const std::string& text);
std::string utf8FromPath(const std::filesystem::path& path);

#if defined(_WIN32)
// [any thread] UTF-16 and UTF-8, both ways; a byte sequence that is no UTF-8 becomes U+FFFD.
std::wstring wideFromUtf8(const std::string& text);
std::string utf8FromWide(const std::wstring& text);
// [any thread] The path as the W file functions take it past MAX_PATH: a full path in the `\\?\`
// form
// (`\\?\UNC\` for a share). A path the system cannot make full is passed on as it is.
std::wstring longPathForm(const std::string& path);
#endif

}  // namespace pluginsdk
