// Module files opened through the Windows loader.
#include <windows.h>

#include "module_file.h"
#include "pluginsdk/host/native_path.h"
#include "pluginsdk/host/plugin_host.h"

namespace pluginsdk {

namespace {

// The loader's last error, as "error N, the system's text", without the text's final stop.
std::string lastLoadError() {
    const DWORD error = GetLastError();
    wchar_t text[512] = {};
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                   text, sizeof text / sizeof *text, nullptr);
    std::string message = "error " + std::to_string(error);
    if (*text) message += ", " + utf8FromWide(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    return message;
}

}  // namespace

ModuleLibrary::ModuleLibrary(const std::string& path) : path_(path) {
    const std::string file = moduleFileToOpen(path);
    handle_ = reinterpret_cast<void*>(
        LoadLibraryExW(wideFromUtf8(file).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!handle_) throw ModuleError("cannot open module " + path + ": " + lastLoadError());
}

ModuleLibrary::~ModuleLibrary() {
    FreeLibrary(reinterpret_cast<HMODULE>(handle_));
}

void* ModuleLibrary::symbol(const char* name) const {
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name));
}

}  // namespace pluginsdk
