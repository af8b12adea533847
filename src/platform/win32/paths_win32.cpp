#include "platform/paths.h"

#include <windows.h>

#include <cstdlib>

namespace {

// Paths go to the C library's narrow file functions, which read the
// system code page, so they are converted to that and not to UTF-8.
std::string narrow(const wchar_t* wide) {
    int n = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string out(static_cast<size_t>(n - 1), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, -1, out.data(), n, nullptr, nullptr);
    return out;
}

std::string localAppData() {
    wchar_t value[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", value, MAX_PATH);
    if (n > 0 && n < MAX_PATH) return narrow(value);
    n = GetEnvironmentVariableW(L"USERPROFILE", value, MAX_PATH);
    if (n > 0 && n < MAX_PATH) return narrow(value) + "\\AppData\\Local";
    n = GetTempPathW(MAX_PATH, value);
    return n > 0 && n < MAX_PATH ? narrow(value) : std::string(".");
}

}  // namespace

// The settings themselves live in the registry; files of the user's own
// (the diagnostic log) go beside the local application data.
std::string settingsDirectory() { return localAppData() + "\\Kelvanto"; }

std::string stateDirectory() { return localAppData() + "\\Kelvanto"; }

bool makeDirectories(const std::string& path) {
    if (path.empty()) return false;
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    size_t cut = path.find_last_of("\\/");
    if (cut != std::string::npos && cut > 0 && path[cut - 1] != ':') makeDirectories(path.substr(0, cut));
    if (CreateDirectoryA(path.c_str(), nullptr)) return true;
    attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string exampleModsDirectory() {
    wchar_t program[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, program, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return {};
    std::string path = narrow(program);
    size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos) return {};
    std::string mods = path.substr(0, cut) + "\\mods";
    DWORD attributes = GetFileAttributesA(mods.c_str());
    bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return folder ? mods : std::string();
}
