#pragma once
// The one window of the process, shared by the window, event and Direct3D
// files of this folder. Include only from src/platform/win32.
#include <windows.h>

#include <atomic>

#include "platform/window.h"

struct Win32WindowState {
    HWND window = nullptr;
    HWND parent = nullptr;       // Foreign: the host's preview window
    WindowKind kind = WindowKind::Desktop;
    // Set by the window procedure, read by the event pump.
    bool endRequested = false;
    // The message thread keeps the child the size of the parent; the game
    // thread sees the new size through windowSize.
    std::atomic<int> clientWidth{0}, clientHeight{0};
};

extern Win32WindowState win32Window;

// The event rule's view of a message; true when the message is consumed.
bool handleInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// UTF-8 to UTF-16 for the wide Win32 calls.
int widenUtf8(const char* text, wchar_t* out, int capacity);
