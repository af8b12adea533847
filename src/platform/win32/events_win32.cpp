#include "platform/events.h"

#include <atomic>
#include <cstdlib>

#include "platform/win32/window_state.h"

namespace {

struct EventRuleState {
    EndRule rule = EndRule::EscapeOrClose;
    MouseWatch mouse;
};

EventRuleState ruleState;
// Counted by the window procedure and taken on the same thread.
int screenshotPresses = 0;
// Set from other threads (the end-signal watcher); the pump reads it.
std::atomic<bool> endFromOutside{false};

bool mouseEnds(int x, int y) { return mouseLeft(ruleState.mouse, x, y); }

bool cursorEnds() {
    POINT p;
    return GetCursorPos(&p) && mouseEnds(p.x, p.y);
}

// The preview fills its host's client area, whatever size the host gives it.
void followParent() {
    HWND parent = win32Window.parent;
    if (!parent || !win32Window.window) return;
    RECT r{};
    GetClientRect(parent, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w != win32Window.clientWidth || h != win32Window.clientHeight)
        MoveWindow(win32Window.window, 0, 0, w, h, TRUE);
}

}  // namespace

bool handleInputMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (ruleState.rule) {
    case EndRule::AnyInput:
        switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_XBUTTONDOWN:
        case WM_MOUSEWHEEL:
            win32Window.endRequested = true;
            return true;
        case WM_MOUSEMOVE:
            if (cursorEnds()) win32Window.endRequested = true;
            return true;
        case WM_ACTIVATEAPP:
            // Another application came to the front.
            if (wParam == FALSE) win32Window.endRequested = true;
            return false;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE && lParam == 0) win32Window.endRequested = true;
            return false;
        case WM_SYSCOMMAND:
            // No screen saver inside the screen saver, no monitor power-off menu.
            if ((wParam & 0xFFF0) == SC_SCREENSAVE || (wParam & 0xFFF0) == SC_MONITORPOWER) return true;
            return false;
        }
        return false;
    case EndRule::EscapeOrClose:
        if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
            win32Window.endRequested = true;
            return true;
        }
        // Bit 30: the key was down already (a held key's repeats).
        if (message == WM_KEYDOWN && wParam == VK_F12 && !(lParam & (1 << 30))) {
            ++screenshotPresses;
            return true;
        }
        return false;
    case EndRule::HostOnly:
        // The host's window keeps its input; a click must not raise us.
        if (message == WM_MOUSEACTIVATE) return false;
        return false;
    }
    return false;
}

void beginEventRule(EndRule rule) {
    ruleState = EventRuleState{};
    ruleState.rule = rule;
    win32Window.endRequested = false;
    // Where the cursor is when the saver starts is "where it first was".
    if (rule == EndRule::AnyInput) cursorEnds();
}

bool pumpEvents(int waitMs) {
    if (!win32Window.window) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, waitMs > 0 ? static_cast<DWORD>(waitMs) : 0, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) win32Window.endRequested = true;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (ruleState.rule == EndRule::AnyInput && cursorEnds()) win32Window.endRequested = true;
    if (endFromOutside.load()) win32Window.endRequested = true;
    if (win32Window.parent) {
        if (!IsWindow(win32Window.parent)) return true;
        followParent();
    }
    return win32Window.endRequested;
}

int takeScreenshotKeyPresses() {
    int presses = screenshotPresses;
    screenshotPresses = 0;
    return presses;
}

// The pump waits on the window's messages, which drawing does not send.
void wakeEventPump() {}

void requestEventLoopEnd() {
    endFromOutside.store(true);
    // Wakes a pump waiting for messages.
    if (HWND window = win32Window.window) PostMessageW(window, WM_NULL, 0, 0);
}
