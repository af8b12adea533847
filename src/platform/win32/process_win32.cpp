#include "platform/process.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <shellapi.h>

#include <cstdio>

#include "platform/win32/utf8.h"

namespace {

std::uint64_t dialogOwner = 0;
HANDLE saverMutex = nullptr;

}  // namespace

void prepareProcess() {
    // JSON, PNG and WAV go to stdout byte for byte, as on the other systems.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // Sizes are device pixels, not pixels scaled for a high-DPI desktop.
    SetProcessDPIAware();
}

// The narrow argv is in the ANSI code page, which cannot spell every path.
std::vector<std::string> programArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(utf8FromWide(wide[i]));
    LocalFree(wide);
    return arguments;
}

bool bareStartOpensSettings() { return true; }

bool claimSaverInstance() {
    if (saverMutex) return true;
    // Per session: a second /s while one runs (the host retrying, a hot
    // corner) must not stack another full-screen device on top.
    HANDLE mutex = CreateMutexW(nullptr, TRUE, L"Local\\KelvantoDreamsSaver");
    if (!mutex) return true;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    saverMutex = mutex;
    return true;
}

void setSettingsDialogOwner(std::uint64_t window) { dialogOwner = window; }

std::uint64_t settingsDialogOwner() {
    return IsWindow(reinterpret_cast<HWND>(static_cast<uintptr_t>(dialogOwner))) ? dialogOwner : 0;
}

// Nothing is cached on Windows (cache_file_win32.cpp), so nothing is keyed.
std::string programBuildIdentity() { return {}; }
