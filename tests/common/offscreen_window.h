#pragma once
// An offscreen SDL window, for the tests that draw through the real device;
// suites of one process share the first one opened.
#include <cstdlib>
#include <cstring>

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

// Image tests skip where no OpenGL context can be had, unless
// KELVANTO_REQUIRE_GL is 1 (scripts/test.sh sets it): there a skip would let
// a broken set-up pass a run that looked at no pixels, so it fails instead.
inline bool glContextRequired() {
    const char* required = std::getenv("KELVANTO_REQUIRE_GL");
    return required && std::strcmp(required, "1") == 0;
}

#define SKIP_WITHOUT_GL_CONTEXT(ready)                                                             \
    do {                                                                                           \
        if (!(ready)) {                                                                            \
            if (glContextRequired()) FAIL() << "no offscreen OpenGL context (KELVANTO_REQUIRE_GL=1)"; \
            GTEST_SKIP() << "no offscreen OpenGL context";                                         \
        }                                                                                          \
    } while (0)
