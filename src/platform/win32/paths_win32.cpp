#include "platform/paths.h"

#include <windows.h>

#include <string>

namespace {

// Paths travel through the program in UTF-8 and are widened again at each
// file call, so no letter is lost to the system's code page.
std::string utf8(const wchar_t* wide) {
    int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string out(static_cast<size_t>(n - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring wide(const std::string& text) {
    int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    if (n <= 1) return {};
    std::wstring out(static_cast<size_t>(n - 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), n);
    return out;
}

std::string environment(const wchar_t* name) {
    DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
    if (n <= 1) return {};
    std::wstring value(n, L'\0');
    DWORD got = GetEnvironmentVariableW(name, value.data(), n);
    if (got == 0 || got >= n) return {};
    value.resize(got);
    return utf8(value.c_str());
}

// No profile at all leaves no place of the user's own: nothing is written.
std::string localAppData() {
    std::string value = environment(L"LOCALAPPDATA");
    if (!value.empty()) return value;
    value = environment(L"USERPROFILE");
    return value.empty() ? value : value + "\\AppData\\Local";
}

bool isDirectory(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool makeWideDirectories(const std::wstring& path) {
    if (path.empty()) return false;
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return isDirectory(path);
    size_t cut = path.find_last_of(L"\\/");
    if (cut != std::wstring::npos && cut > 0 && path[cut - 1] != L':') makeWideDirectories(path.substr(0, cut));
    return CreateDirectoryW(path.c_str(), nullptr) || isDirectory(path);
}

}  // namespace

// The settings themselves live in the registry; files of the user's own
// (the diagnostic log) go beside the local application data.
std::string settingsDirectory() {
    std::string base = localAppData();
    return base.empty() ? base : base + "\\Kelvanto";
}

std::string stateDirectory() { return settingsDirectory(); }

bool makeDirectories(const std::string& path) { return makeWideDirectories(wide(path)); }
