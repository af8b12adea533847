// Stands in for the host's settings dialog: a top-level window that starts
// "kelvanto.scr /c:HWND" with its own handle, as the host does, and checks
// that the settings window is owned by it and keeps it disabled until the
// settings window is gone.
//   settings_owner_host.exe PATH\kelvanto.scr   (exit status 0 when all holds)
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

int failures = 0;

void check(bool ok, const char* what) {
    if (!ok) {
        std::printf("FAIL: %s\n", what);
        ++failures;
    }
}

// Keeps the host's own window answering while it waits.
void pump(DWORD milliseconds) {
    DWORD end = GetTickCount() + milliseconds;
    while (static_cast<int>(end - GetTickCount()) > 0) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(20);
    }
}

HWND makeHost() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"kelvanto-test-host";
    RegisterClassW(&wc);
    return CreateWindowW(wc.lpszClassName, L"Screen Saver Settings", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                         200, nullptr, nullptr, wc.hInstance, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: settings_owner_host PATH\\kelvanto.scr\n");
        return 2;
    }
    HWND host = makeHost();
    if (!host) return 2;
    wchar_t saver[MAX_PATH];
    if (!MultiByteToWideChar(CP_ACP, 0, argv[1], -1, saver, MAX_PATH)) return 2;
    std::wstring command = L"\"" + std::wstring(saver) + L"\" /c:" +
                           std::to_wstring(reinterpret_cast<UINT_PTR>(host));
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::printf("FAIL: cannot start %s\n", argv[1]);
        return 1;
    }
    HWND settings = nullptr;
    for (int i = 0; i < 300 && !settings; ++i) {
        pump(50);
        settings = FindWindowW(L"drelixcfg", nullptr);
        // Found while it is still being made: wait until it is shown.
        if (settings && !IsWindowVisible(settings)) settings = nullptr;
    }
    pump(300);
    check(settings != nullptr, "no drelixcfg window appeared");
    if (settings) {
        check(GetWindow(settings, GW_OWNER) == host, "the settings window is not owned by the host's window");
        check(!IsWindowEnabled(host), "the host's window stays enabled under the settings window");
        // The close box: the settings window ends and stores nothing.
        PostMessageW(settings, WM_CLOSE, 0, 0);
    }
    DWORD waited = WAIT_TIMEOUT;
    for (int i = 0; i < 200 && waited == WAIT_TIMEOUT; ++i) {
        pump(50);
        waited = WaitForSingleObject(process.hProcess, 0);
    }
    check(waited == WAIT_OBJECT_0, "the settings window did not close");
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    check(status == 0, "the settings run did not end with status 0");
    check(IsWindowEnabled(host) != FALSE, "the host's window is left disabled");
    if (waited != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    DestroyWindow(host);
    return failures == 0 ? 0 : 1;
}
