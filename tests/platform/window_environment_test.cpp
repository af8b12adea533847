// Opening the window changes nothing in the environment that
// prepareWindowEnvironment has not changed already: the texture
// preparation thread reads the environment while the window opens, and a
// variable added then can move the table under its getenv.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/window.h"
#include "common/offscreen_window.h"

#if defined(__linux__)

extern char** environ;

namespace {

int environmentSize() {
    int n = 0;
    while (environ[n] != nullptr) ++n;
    return n;
}

TEST(WindowEnvironment, OpeningAddsNothingAfterPreparing) {
    if (windowIsOpen()) closeWindow();
    // A first start: none of the variables the window may set are there.
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("XCOMPOSEFILE");
    WindowRequest request;
    request.kind = WindowKind::Offscreen;
    request.width = 64;
    request.height = 48;
    prepareWindowEnvironment(request);
    int before = environmentSize();
    char** table = environ;
    bool opened = openWindow(request, nullptr);
    SKIP_WITHOUT_GL_CONTEXT(opened);
    EXPECT_EQ(environmentSize(), before);
    EXPECT_EQ(environ, table) << "the environment's table moved while the window opened";
    closeWindow();
}

}  // namespace
#endif
