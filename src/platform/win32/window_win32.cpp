/*
 * Opens, measures and closes the single window of the process, whose state is kept in win32Window.
 * openWindow registers the class, records the kind, creates the window and then stores its handle
 * and client size; closeWindow undoes this. In between, windowProcedure offers each message to
 * handleInputMessage first, keeps the size current and turns a close or destroy into endRequested.
 * The display queries work without an open window.
 */
#include "platform/window.h"

#include <cstdio>

#include "platform/win32/d3d9_device_state.h"
#include "platform/win32/window_state.h"

Win32WindowState win32Window;

namespace {

const wchar_t windowClass[] = L"KelvantoDreams";

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A message consumed here never reaches the cases below.
    if (handleInputMessage(window, message, wParam, lParam)) return 0;
    switch (message) {
    case WM_SETCURSOR:
        // DefWindowProc would put the class arrow back as the mouse moves; TRUE stops it.
        if (win32Window.kind == WindowKind::FullScreen && LOWORD(lParam) == HTCLIENT) {
            SetCursor(nullptr);
            return TRUE;
        }
        break;
    case WM_SIZE:
        // Both sizes are packed in lParam: 0x02D00500 gives 1280 wide and 720 high. A minimised
        // window reports 0 by 0.
        win32Window.clientWidth = LOWORD(lParam);
        win32Window.clientHeight = HIWORD(lParam);
        return 0;
    case WM_ERASEBKGND:
        // Direct3D paints every pixel; erasing would only flicker.
        return 1;
    case WM_PAINT:
        // Nothing is drawn here, but the system keeps sending WM_PAINT until the area is marked
        // valid.
        ValidateRect(window, nullptr);
        return 0;
    case WM_CLOSE:
        // Not passed on to DefWindowProc, which would destroy the window at once; that is left to
        // closeWindow.
        win32Window.endRequested = true;
        return 0;
    case WM_DESTROY:
        win32Window.endRequested = true;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool registerClass() {
    // The class outlives closeWindow, and registering it twice would fail. A failed attempt is not
    // remembered, so the next openWindow tries again.
    static bool registered = false;
    if (registered) return true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = windowProcedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(100));
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = windowClass;
    registered = RegisterClassExW(&wc) != 0;
    return registered;
}

HWND createWindow(const WindowRequest& request) {
    wchar_t title[128];
    // A title that needs more than 128 units with its terminator comes out empty, not cut.
    widenUtf8(request.title, title, 128);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    switch (request.kind) {
    case WindowKind::FullScreen: {
        // Topmost and covering the whole virtual screen, as a saver must.
        int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
        int w = GetSystemMetrics(SM_CXVIRTUALSCREEN), h = GetSystemMetrics(SM_CYVIRTUALSCREEN);
        // Without usable virtual screen sizes, only the primary screen is covered, from its corner
        // at 0, 0.
        if (w <= 0 || h <= 0) {
            x = y = 0;
            w = GetSystemMetrics(SM_CXSCREEN);
            h = GetSystemMetrics(SM_CYSCREEN);
        }
        return CreateWindowExW(WS_EX_TOPMOST | WS_EX_APPWINDOW, windowClass, title, WS_POPUP | WS_VISIBLE, x, y, w,
                               h, nullptr, nullptr, instance, nullptr);
    }
    case WindowKind::Desktop: {
        RECT r{0, 0, request.width, request.height};
        // The request gives the client area, so the frame is added around it. Left and top go
        // below zero, which is why the outer size is taken as differences.
        AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
        return CreateWindowExW(0, windowClass, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                               r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance, nullptr);
    }
    case WindowKind::Offscreen:
        // Never shown: Direct3D needs a window even for a back buffer only.
        return CreateWindowExW(WS_EX_TOOLWINDOW, windowClass, title, WS_POPUP, 0, 0, request.width, request.height,
                               nullptr, nullptr, instance, nullptr);
    case WindowKind::Foreign: {
        HWND parent = reinterpret_cast<HWND>(static_cast<uintptr_t>(request.foreignWindow));
        // Checked before the parent is measured; nullptr lets openWindow report that the host's
        // window is gone.
        if (!IsWindow(parent)) return nullptr;
        RECT r{};
        GetClientRect(parent, &r);
        // Disabled: the preview never takes the host's input.
        return CreateWindowExW(0, windowClass, title, WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_CLIPSIBLINGS, 0, 0,
                               r.right - r.left, r.bottom - r.top, parent, nullptr, instance, nullptr);
    }
    }
    return nullptr;
}

}  // namespace

int widenUtf8(const char* text, wchar_t* out, int capacity) {
    // Null reads as empty text, and -1 makes n count the terminator. Text too long for the buffer
    // gives 0 and leaves an empty string.
    int n = MultiByteToWideChar(CP_UTF8, 0, text ? text : "", -1, out, capacity);
    if (n <= 0 && capacity > 0) out[0] = 0;
    return n;
}

bool openWindow(const WindowRequest& request, const char** error) {
    // Gives the failure paths somewhere to write when the caller passed null.
    const char* ignored;
    if (!error) error = &ignored;
    if (win32Window.window) {
        *error = "a window is already open";
        return false;
    }
    if (!registerClass()) {
        *error = "cannot register the window class";
        return false;
    }
    // Set before creation, because CreateWindowExW already sends messages to windowProcedure,
    // which reads the kind. The end flag is cleared because the WM_DESTROY of an earlier window
    // leaves it set.
    win32Window.kind = request.kind;
    win32Window.endRequested = false;
    win32Window.parent = request.kind == WindowKind::Foreign
                             ? reinterpret_cast<HWND>(static_cast<uintptr_t>(request.foreignWindow))
                             : nullptr;
    HWND window = createWindow(request);
    if (!window) {
        *error = request.kind == WindowKind::Foreign ? "the window to draw into does not exist" : "cannot open a window";
        return false;
    }
    win32Window.window = window;
    RECT r{};
    // Read directly, so windowSize is right without waiting for a WM_SIZE.
    GetClientRect(window, &r);
    win32Window.clientWidth = r.right - r.left;
    win32Window.clientHeight = r.bottom - r.top;
    if (request.kind == WindowKind::FullScreen) {
        SetForegroundWindow(window);
        SetFocus(window);
        // ShowCursor keeps a count: this takes it from 0 to -1, and closeWindow must raise it once
        // to bring the pointer back.
        ShowCursor(FALSE);
    }
    if (request.kind != WindowKind::Offscreen) UpdateWindow(window);
    return true;
}

bool windowIsOpen() { return win32Window.window != nullptr; }

void closeWindow() {
    if (!win32Window.window) return;
    if (win32Window.kind == WindowKind::FullScreen) ShowCursor(TRUE);
    // The device is released while the window it draws to still exists.
    releaseD3dDevice();
    DestroyWindow(win32Window.window);
    win32Window.window = nullptr;
    win32Window.parent = nullptr;
}

void windowSize(int* width, int* height) {
    *width = *height = 0;
    // The stored size outlives closeWindow, so the handle decides whether it still counts; without
    // a window both results are 0.
    if (!win32Window.window) return;
    *width = win32Window.clientWidth;
    *height = win32Window.clientHeight;
}

bool desktopSize(int* width, int* height) {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    // When the mode cannot be read or has no width, the system metrics answer instead.
    if (EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) && mode.dmPelsWidth > 0) {
        *width = static_cast<int>(mode.dmPelsWidth);
        *height = static_cast<int>(mode.dmPelsHeight);
        return true;
    }
    *width = GetSystemMetrics(SM_CXSCREEN);
    *height = GetSystemMetrics(SM_CYSCREEN);
    return *width > 0 && *height > 0;
}

// A Direct3D 9 device is not bound to a thread the way an OpenGL context
// is: the game thread simply uses it (the device is multithread-safe).
void releaseContext() {}
void acquireContext() {}
void swapWindow() {}

std::uint64_t rootWindowId() { return 0; }

void preferOffscreenWithoutDisplay() {}
void prepareWindowEnvironment(const WindowRequest&) {}

int displayRefreshRate() {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    if (!EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return 0;
    // 0 and 1 stand for the hardware's default rate.
    return mode.dmDisplayFrequency > 1 ? static_cast<int>(mode.dmDisplayFrequency) : 0;
}

// There is always a desktop to look windows up on.
bool canLookUpWindows() { return true; }

// The answer can be out of date by the time the window is opened, so createWindow asks again.
bool foreignWindowExists(std::uint64_t window) {
    return IsWindow(reinterpret_cast<HWND>(static_cast<uintptr_t>(window))) != FALSE;
}
