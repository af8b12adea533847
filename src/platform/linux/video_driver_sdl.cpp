// A Wayland session gets native Wayland windows: drawn at the output's own
// scale, full screen on the output the compositor names, and with input
// that SDL's X11 driver cannot see through XWayland. SDL prefers X11
// whenever DISPLAY is set too, so the order is given here; X11 stays the
// fallback for compositors that lack what SDL's Wayland driver needs.
#include "platform/linux/video_driver_sdl.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/environment.h"

namespace {

bool named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && value[0];
}

// SDL's X11 driver opens an input method, and Xlib's parses the locale's
// whole table of compose sequences for it (several milliseconds of every
// start); nothing here reads typed text, only keys, so it gets an empty
// table. Wayland's keyboard (xkbcommon) cannot read that one and says so
// on stderr, and parses the locale's table in about 1.5 ms, so it keeps
// its own. A table the user names is always read.
void chooseComposeTable(const char* driver) {
    static bool ours = false;
    const char* name = driver ? driver : std::getenv("SDL_VIDEODRIVER");
    if (name && std::strncmp(name, "wayland", 7) == 0) {
        if (ours) removeEnvironmentValue("XCOMPOSEFILE");
        ours = false;
    } else if (!named("XCOMPOSEFILE")) {
        setEnvironmentValue("XCOMPOSEFILE", "/dev/null", true);
        ours = true;
    }
}

}  // namespace

int videoDriversFor(WindowKind kind, const char* drivers[maxVideoDrivers]) {
    // The user's own choice is obeyed as it stands.
    if (named("SDL_VIDEODRIVER")) {
        drivers[0] = nullptr;
        return 1;
    }
    switch (kind) {
    case WindowKind::Foreign:
        // A foreign window is an X11 window id.
        drivers[0] = "x11";
        return 1;
    case WindowKind::FullScreen:
    case WindowKind::Desktop:
        if (named("WAYLAND_DISPLAY")) {
            drivers[0] = "wayland";
            drivers[1] = "x11";
            return named("DISPLAY") ? 2 : 1;
        }
        break;
    case WindowKind::Offscreen: break;
    }
    drivers[0] = nullptr;
    return 1;
}

void chooseFirstComposeTable(WindowKind kind) {
    const char* drivers[maxVideoDrivers];
    videoDriversFor(kind, drivers);
    chooseComposeTable(drivers[0]);
}

bool startVideo(const char* driver) {
    chooseComposeTable(driver);
    if (driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (driver) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return started;
}

void stopVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

bool videoIsWayland() {
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver && std::strcmp(driver, "wayland") == 0;
}
