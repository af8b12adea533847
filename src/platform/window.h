#pragma once
// The one window of the process with its OpenGL 3.3 core context (24-bit
// depth, 8-bit stencil). The context is current on the thread that opened
// the window until releaseContext / acquireContext move it to another
// thread (the game thread renders; the opening thread keeps the events).
#include <cstdint>

enum class WindowKind {
    FullScreen,  // the whole primary display, as a screen saver
    Desktop,     // a normal resizable desktop window
    Foreign,     // inside an existing X11 window (a host's preview, xscreensaver)
    Offscreen,   // no display at all: headless tools and tests
};

struct WindowRequest {
    WindowKind kind = WindowKind::Desktop;
    int width = 1280, height = 720;  // Desktop and Offscreen
    std::uint64_t foreignWindow = 0; // Foreign: the X11 window id
    const char* title = "Kelvanto Dreams";
};

// Opens the window and its context. On failure returns false and
// `error` (when not null) says why in one line. Inside a foreign window,
// that window going away later ends the process quietly with status 0.
bool openWindow(const WindowRequest& request, const char** error);
bool windowIsOpen();
void closeWindow();

// The drawable size of the window in pixels.
void windowSize(int* width, int* height);
// The primary display's current size; false when there is no display.
bool desktopSize(int* width, int* height);
// The primary display's refresh rate in Hz; 0 when it does not say.
int displayRefreshRate();

void releaseContext();
void acquireContext();
// Shows what was drawn to the window's default framebuffer.
void swapWindow();

// The X11 root window of the default screen; 0 when there is none.
std::uint64_t rootWindowId();
// Whether the X11 window exists on the default display.
bool foreignWindowExists(std::uint64_t window);
// Whether window ids can be looked up at all (on X11: DISPLAY is set);
// where they cannot, opening the window says why itself.
bool canLookUpWindows();

// Makes the offscreen driver the default when no display is reachable, so
// headless tools never wait on or warn about a missing display. Call before
// openWindow.
void preferOffscreenWithoutDisplay();
// Makes the changes to the process environment that opening this window
// would make, so that they come before any other thread reads it. Call
// before starting threads that read the environment.
void prepareWindowEnvironment(const WindowRequest& request);
