#pragma once
// An offscreen SDL window, for the tests that draw through the real device;
// suites of one process share the first one opened.
#include <cstdlib>

#include "platform/window.h"

inline bool openOffscreenWindow(int width, int height) {
    if (windowIsOpen()) return true;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowRequest request;
    request.kind = WindowKind::Offscreen;
    request.width = width;
    request.height = height;
    return openWindow(request, nullptr);
}
