#include "platform/paths.h"

#include <windows.h>
// After windows.h, whose macros they use.
#include <knownfolders.h>
#include <shlobj.h>

#include <string>

#include "platform/win32/utf8.h"

namespace {

std::string environment(const wchar_t* name) {
    DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
    if (n <= 1) return {};
    std::wstring value(n, L'\0');
    DWORD got = GetEnvironmentVariableW(name, value.data(), n);
    if (got == 0 || got >= n) return {};
    value.resize(got);
    return utf8FromWide(value.c_str());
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

// GDI does not say which font file it draws a face from, so nothing could
// tell a cached label drawn with another font: every start makes its own.
std::string cacheDirectory() { return {}; }

bool makeDirectories(const std::string& path) { return makeWideDirectories(wideFromUtf8(path)); }

std::string picturesDirectory() {
    PWSTR known = nullptr;
    std::string directory;
    if (SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &known) == S_OK && known)
        directory = utf8FromWide(known);
    CoTaskMemFree(known);
    if (!directory.empty()) return directory;
    std::string profile = environment(L"USERPROFILE");
    return profile.empty() ? profile : profile + "\\Pictures";
}

std::string exampleModsDirectory() {
    wchar_t program[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, program, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return {};
    std::string path = utf8FromWide(program);
    size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos) return {};
    std::string mods = path.substr(0, cut) + "\\mods";
    return isDirectory(wideFromUtf8(mods)) ? mods : std::string();
}
