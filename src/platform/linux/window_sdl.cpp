#include "platform/window.h"

#include <SDL.h>

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/linux/output_windows_sdl.h"
#include "platform/linux/video_driver_sdl.h"

#ifdef KELVANTO_HAVE_X11
#include <X11/Xlib.h>
#endif

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/linux/lost_display.h"

namespace {

struct WindowState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool glLibraryPinned = false;
    WindowKind kind = WindowKind::Desktop;
    std::uint64_t foreignWindow = 0;
};

WindowState windowState;

char errorText[256];

const char* fail(const char* what) {
    std::snprintf(errorText, sizeof errorText, "%s: %s", what, SDL_GetError());
    return errorText;
}

void requestContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The scene is drawn into a frame buffer of the device's own, with its
    // own depth and stencil; the window only receives the finished picture,
    // so a depth and stencil buffer of the window's size (3.7 MB at
    // 1280 x 720, cleared and kept by a software driver) would go unused.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

SDL_Window* createWindow(const WindowRequest& request) {
    // High-resolution outputs get a drawable of their own pixel size, not
    // one the compositor scales up.
    switch (request.kind) {
    case WindowKind::FullScreen: return createFullScreenWindow(0, request.title);
    case WindowKind::Desktop:
        return SDL_CreateWindow(request.title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, request.width,
                                request.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    case WindowKind::Offscreen:
        return SDL_CreateWindow(request.title, 0, 0, request.width, request.height, SDL_WINDOW_OPENGL);
    case WindowKind::Foreign:
        SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
        return SDL_CreateWindowFrom(reinterpret_cast<void*>(static_cast<uintptr_t>(request.foreignWindow)));
    }
    return nullptr;
}

}  // namespace

namespace {

#ifdef KELVANTO_HAVE_X11
// A connection of our own for questions about a foreign window (does it
// exist, how big is it now): the host resizes it without telling SDL.
Display* hostDisplay = nullptr;

Display* hostConnection() {
    if (!hostDisplay) hostDisplay = XOpenDisplay(nullptr);
    return hostDisplay;
}

// While set, X errors are only counted: the existence check expects one.
std::atomic<bool> probing{false};
std::atomic<int> probeErrors{0};
std::atomic<std::uint64_t> watchedWindow{0};

// Replaces Xlib's default, which prints a multi-line report and exits with
// status 1. The host destroying its window is how a preview ends, so errors
// about that window end the process quietly and successfully; anything
// else is reported in one line and the run goes on.
int onXError(Display* display, XErrorEvent* event) {
    if (probing.load()) {
        probeErrors.fetch_add(1);
        return 0;
    }
    std::uint64_t watched = watchedWindow.load();
    bool aboutWindow = event->error_code == BadWindow || event->error_code == BadDrawable;
    if (watched != 0 && (aboutWindow || event->resourceid == watched)) _exit(0);
    char text[128];
    XGetErrorText(display, event->error_code, text, sizeof text);
    std::fprintf(stderr, "kelvanto: X error: %s (request %d)\n", text, event->request_code);
    return 0;
}

void installXErrorHandler() {
    XSetErrorHandler(onXError);
    endOnLostDisplay();
}

// SDL places a window on a screen by its position, and every screen of a
// display starts at 0,0, so a foreign window on any screen but SDL's first
// (xscreensaver runs a hack on each) got a context for the wrong screen and
// none at all. On a display of several screens SDL is given the window's
// own screen as its only one, before it starts.
void showOnScreenOf(std::uint64_t window) {
    Display* display = hostConnection();
    if (!display || ScreenCount(display) < 2) return;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, static_cast<Window>(window), &attributes)) return;
    // [host]:display[.screen]
    std::string name = DisplayString(display);
    std::size_t colon = name.rfind(':');
    if (colon == std::string::npos) return;
    std::size_t dot = name.find('.', colon);
    if (dot != std::string::npos) name.resize(dot);
    name += "." + std::to_string(XScreenNumberOfScreen(attributes.screen));
    setEnvironmentValue("DISPLAY", name.c_str(), true);
    // Its screen list would hold every screen again, the first one first.
    SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "0");
}
#endif

}  // namespace

bool canLookUpWindows() {
    const char* display = std::getenv("DISPLAY");
    return display && display[0];
}

bool foreignWindowExists(std::uint64_t window) {
#ifdef KELVANTO_HAVE_X11
    Display* display = hostConnection();
    if (!display || window == 0) return false;
    installXErrorHandler();
    probing = true;
    probeErrors = 0;
    XWindowAttributes attributes;
    Status ok = XGetWindowAttributes(display, static_cast<Window>(window), &attributes);
    XSync(display, False);
    probing = false;
    return ok != 0 && probeErrors.load() == 0;
#else
    (void)window;
    return false;
#endif
}

namespace {

// How long a size read from the X server stands: each reading is a round
// trip that wakes the drawing thread, and a host resizes its window
// seldom; a resize shows within this time.
constexpr std::uint32_t foreignSizeMs = 200;

struct ForeignSize {
    bool known = false;
    std::uint32_t readMs = 0;
    int width = 0, height = 0;
};

ForeignSize foreignSize;

// The foreign window's size as the X server had it at most foreignSizeMs ago.
bool foreignWindowSize(int* width, int* height) {
#ifdef KELVANTO_HAVE_X11
    std::uint32_t now = millisecondClock();
    if (foreignSize.known && now - foreignSize.readMs < foreignSizeMs) {
        *width = foreignSize.width;
        *height = foreignSize.height;
        return true;
    }
    Display* display = hostConnection();
    if (!display) return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, static_cast<Window>(windowState.foreignWindow), &attributes)) return false;
    *width = attributes.width;
    *height = attributes.height;
    foreignSize = ForeignSize{true, now, attributes.width, attributes.height};
    return true;
#else
    (void)width;
    (void)height;
    return false;
#endif
}

}  // namespace

std::uint64_t rootWindowId() {
#ifdef KELVANTO_HAVE_X11
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 0;
    std::uint64_t root = DefaultRootWindow(display);
    XCloseDisplay(display);
    return root;
#else
    return 0;
#endif
}

namespace {

bool displayNamed() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && display[0]) || (wayland && wayland[0]);
}

}  // namespace

void preferOffscreenWithoutDisplay() {
    if (!displayNamed()) setEnvironmentValue("SDL_VIDEODRIVER", "offscreen", false);
}

void prepareWindowEnvironment(const WindowRequest& request) {
    if (request.kind == WindowKind::Offscreen) setEnvironmentValue("SDL_VIDEODRIVER", "offscreen", true);
    chooseFirstComposeTable(request.kind);
}

namespace {

// The window and its context with the driver already started. False with
// the reason in `error`; nothing is left open then.
bool openWithVideo(const WindowRequest& request, const char** error) {
    // The OpenGL library stays loaded for the life of the process, even
    // after the window closes: unloading Mesa would cost a reload for the
    // next window and hides its process-lifetime allocations from the leak
    // checker's module names.
    if (!windowState.glLibraryPinned) windowState.glLibraryPinned = SDL_GL_LoadLibrary(nullptr) == 0;
    requestContextAttributes();
    SDL_Window* window = createWindow(request);
    if (!window) {
        *error = fail("cannot open a window");
        return false;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        *error = fail("cannot create an OpenGL 3.3 context");
        SDL_DestroyWindow(window);
        return false;
    }
    windowState.window = window;
    windowState.context = context;
    windowState.kind = request.kind;
    windowState.foreignWindow = request.foreignWindow;
    foreignSize = ForeignSize{};
    if (request.kind == WindowKind::FullScreen) openBlankOutputs(window, context, request.title);
    // Present as soon as the frame is ready; the fixed tick paces the loop.
    SDL_GL_SetSwapInterval(0);
    if (request.kind == WindowKind::FullScreen) SDL_ShowCursor(SDL_DISABLE);
    // Also where video was started before the hint was given.
    SDL_EnableScreenSaver();
    return true;
}

}  // namespace

bool openWindow(const WindowRequest& request, const char** error) {
    const char* ignored;
    if (!error) error = &ignored;
    if (windowState.window) {
        *error = "a window is already open";
        return false;
    }
    if (request.kind == WindowKind::Offscreen) setEnvironmentValue("SDL_VIDEODRIVER", "offscreen", true);
    // Without a display SDL would quietly pick its offscreen driver, and a
    // saver nobody can see would run forever. An explicit driver is obeyed.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (request.kind != WindowKind::Offscreen && !displayNamed() && !(driver && driver[0])) {
        *error = "no display to show the saver on (DISPLAY is not set)";
        return false;
    }
    // The host ends a saver with a signal; the saver's own handling of
    // them must see them, not SDL's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A screen saver never keeps the screen from blanking or locking: the
    // desktop's own timeouts (and swayidle's, xscreensaver's) go on while
    // the show runs.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
#ifdef KELVANTO_HAVE_X11
    installXErrorHandler();
    if (request.kind == WindowKind::Foreign) {
        if (!foreignWindowExists(request.foreignWindow)) {
            *error = "the window to draw into does not exist";
            return false;
        }
        watchedWindow = request.foreignWindow;
        if (!SDL_WasInit(SDL_INIT_VIDEO)) showOnScreenOf(request.foreignWindow);
    }
#endif
    if (SDL_WasInit(SDL_INIT_VIDEO)) return openWithVideo(request, error);
    const char* drivers[maxVideoDrivers];
    int count = videoDriversFor(request.kind, drivers);
    for (int i = 0; i < count; ++i) {
        if (!startVideo(drivers[i])) {
            *error = fail("cannot start video");
            continue;
        }
        if (openWithVideo(request, error)) return true;
        if (i + 1 < count) {
            // The next driver starts afresh, with its own OpenGL library.
            stopVideo();
            windowState.glLibraryPinned = false;
        }
    }
    return false;
}

bool windowIsOpen() { return windowState.window != nullptr; }

void closeWindow() {
#ifdef KELVANTO_HAVE_X11
    watchedWindow = 0;
#endif
    closeBlankOutputs();
    if (windowState.context) SDL_GL_DeleteContext(windowState.context);
    if (windowState.window) SDL_DestroyWindow(windowState.window);
    windowState.context = nullptr;
    windowState.window = nullptr;
}

void windowSize(int* width, int* height) {
    *width = *height = 0;
    if (!windowState.window) return;
    if (windowState.kind == WindowKind::Foreign && foreignWindowSize(width, height)) return;
    SDL_GL_GetDrawableSize(windowState.window, width, height);
}

bool desktopSize(int* width, int* height) {
    // A scaled output's mode is given in its logical size; the open
    // full-screen window's drawable has the pixels.
    if (windowState.window && windowState.kind == WindowKind::FullScreen) {
        SDL_GL_GetDrawableSize(windowState.window, width, height);
        if (*width > 0 && *height > 0) return true;
    }
    SDL_DisplayMode mode;
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
    *width = mode.w;
    *height = mode.h;
    return mode.w > 0 && mode.h > 0;
}

int displayRefreshRate() {
    SDL_DisplayMode mode;
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetCurrentDisplayMode(0, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

void releaseContext() {
    if (windowState.window) SDL_GL_MakeCurrent(windowState.window, nullptr);
}

void acquireContext() {
    if (windowState.window) SDL_GL_MakeCurrent(windowState.window, windowState.context);
}

void swapWindow() {
    if (!windowState.window) return;
    SDL_GL_SwapWindow(windowState.window);
    repaintBlankOutputs(windowState.window, windowState.context);
}
