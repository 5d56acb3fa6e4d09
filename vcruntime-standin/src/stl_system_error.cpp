// The system error texts of std::system_category(), which Visual C++ links into each module from
// the standard library's import library: the system's message for the code, without its line end.
#include <windows.h>

#include <__msvc_system_error_abi.hpp>

extern "C" {

size_t __stdcall __std_get_string_size_without_trailing_whitespace(const char* text,
                                                                   size_t size) noexcept {
    while (size > 0 && (text[size - 1] == ' ' || text[size - 1] == '\t' || text[size - 1] == '\r' ||
                        text[size - 1] == '\n')) {
        --size;
    }
    return size;
}

size_t __stdcall __std_system_error_allocate_message(unsigned long messageId,
                                                     char** text) noexcept {
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, messageId, 0, reinterpret_cast<char*>(text), 0, nullptr);
    if (length == 0) {
        *text = nullptr;
        return 0;
    }
    return __std_get_string_size_without_trailing_whitespace(*text, length);
}

void __stdcall __std_system_error_deallocate_message(char* text) noexcept {
    LocalFree(text);
}
}
