#pragma once
// Text crosses into the program as UTF-8 and leaves it for the system's
// wide-character calls as UTF-16: no letter of a path, argument or
// registry value ever passes through the ANSI code page.
#include <string>

std::wstring wideFromUtf8(const std::string& text);
std::string utf8FromWide(const wchar_t* text);
