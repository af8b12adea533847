// A stand-in for the Screen Saver Settings dialog's preview: a plain
// window whose handle it prints (decimal, as the host passes it to /p).
// Commands on stdin change it the way a host would, or report on it:
//   size W H   resizes the window
//   children   prints "child CLASS X Y W H VISIBLE ENABLED" for each child
//              window (in client coordinates), then "end"
//   close      destroys the window and exits
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

HWND host = nullptr;

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

DWORD WINAPI readCommands(void*) {
    char line[128];
    while (std::fgets(line, sizeof line, stdin)) {
        int w, h;
        if (std::sscanf(line, "size %d %d", &w, &h) == 2) PostMessageW(host, WM_APP, w, h);
        else if (std::strncmp(line, "close", 5) == 0) PostMessageW(host, WM_APP + 1, 0, 0);
        else if (std::strncmp(line, "children", 8) == 0) PostMessageW(host, WM_APP + 2, 0, 0);
    }
    return 0;
}

BOOL CALLBACK printChild(HWND child, LPARAM) {
    char name[64] = {};
    GetClassNameA(child, name, sizeof name);
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&r), 2);
    std::printf("child %s %ld %ld %ld %ld %d %d\n", name, r.left, r.top, r.right - r.left, r.bottom - r.top,
                IsWindowVisible(child) ? 1 : 0, IsWindowEnabled(child) ? 1 : 0);
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    int x = argc > 1 ? std::atoi(argv[1]) : 100, y = argc > 2 ? std::atoi(argv[2]) : 100;
    WNDCLASSW wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = L"PreviewHost";
    RegisterClassW(&wc);
    host = CreateWindowExW(0, L"PreviewHost", L"Preview host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, y, 200,
                           150, nullptr, nullptr, wc.hInstance, nullptr);
    if (!host) return 1;
    std::printf("%llu\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(host)));
    std::fflush(stdout);
    CloseHandle(CreateThread(nullptr, 0, readCommands, nullptr, 0, nullptr));
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.hwnd == host && msg.message == WM_APP) {
            SetWindowPos(host, nullptr, 0, 0, static_cast<int>(msg.wParam), static_cast<int>(msg.lParam),
                         SWP_NOMOVE | SWP_NOZORDER);
            continue;
        }
        if (msg.hwnd == host && msg.message == WM_APP + 2) {
            EnumChildWindows(host, printChild, 0);
            std::printf("end\n");
            std::fflush(stdout);
            continue;
        }
        if (msg.hwnd == host && msg.message == WM_APP + 1) {
            DestroyWindow(host);
            continue;
        }
        DispatchMessageW(&msg);
    }
    return 0;
}
