/*
 * Converts text between UTF-8 and UTF-16, measuring with a first system call and filling an
 * exactly sized string with a second.
 */
#include "platform/win32/utf8.h"

#include <windows.h>

std::wstring wideFromUtf8(const std::string& text) {
    if (text.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0) return {};
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::string utf8FromWide(const wchar_t* text) {
    if (!text || !text[0]) return {};
    // With -1 the count includes the terminator, so "abc" gives 4 and the string holds 3.
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string out(static_cast<size_t>(n - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}
