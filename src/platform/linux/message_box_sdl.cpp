/*
 * Shows an error box through SDL when the environment names a display, and prints the message to
 * stderr when it names none or SDL fails.
 */
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool displayReachable() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && display[0]) || (wayland && wayland[0]);
}

}  // namespace

void showMessageBox(const char* title, const char* text) {
    if (displayReachable() && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr) == 0) return;
    std::fprintf(stderr, "%s: %s\n", title, text);
}
