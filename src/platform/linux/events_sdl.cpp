#include "platform/events.h"

#include <SDL.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

#include "platform/linux/output_windows_sdl.h"
#include "platform/linux/video_driver_sdl.h"

#ifdef KELVANTO_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace {

struct EventRuleState {
    EndRule rule = EndRule::EscapeOrClose;
    MouseWatch mouse;
};

EventRuleState ruleState;
// Counted and taken on the pump's thread alone.
int screenshotPresses = 0;
// Set from any thread; also covers an end asked for before SDL's queue exists.
std::atomic<bool> endRequested{false};

// What the pump waits on. Not the display connection: the game thread's
// drawing shares it, and every reply to a presented frame would wake the
// pump. A frame presented or an end asked for writes here instead, so the
// pump wakes once a frame and looks at all the input that came meanwhile.
// Set by the pump's thread, read by the signal watcher's.
std::atomic<int> wakeFd{-1};

int pumpWakeFd() {
    static int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return fd;
}

void signalPump() {
    int fd = wakeFd.load();
    if (fd < 0) return;
    std::uint64_t one = 1;
    ssize_t written = write(fd, &one, sizeof one);
    (void)written;  // a full counter is still a pending wake
}

void waitForWake(int waitMs) {
    int wake = wakeFd.load();
    if (wake < 0) {
        SDL_Delay(static_cast<Uint32>(waitMs > 0 ? waitMs : 0));
        return;
    }
    pollfd fd{wake, POLLIN, 0};
    if (poll(&fd, 1, waitMs) > 0) {
        std::uint64_t count;
        ssize_t got = read(wake, &count, sizeof count);
        (void)got;
    }
}

#ifdef KELVANTO_HAVE_X11
// A connection of our own for pointer queries: SDL's cached global state
// only changes with input-extension events that synthetic and some real
// devices never send.
Display* pointerDisplay = nullptr;
#endif

// Where the pointer is on the whole X11 screen. False where no one can
// say: a Wayland client learns where the pointer is only from the events
// of its own windows, and never before the pointer first enters one.
bool pointerPosition(int* x, int* y) {
    if (videoIsWayland()) return false;
#ifdef KELVANTO_HAVE_X11
    if (!pointerDisplay && std::getenv("DISPLAY")) pointerDisplay = XOpenDisplay(nullptr);
    if (pointerDisplay) {
        Window root, child;
        int winX, winY;
        unsigned mask;
        if (XQueryPointer(pointerDisplay, DefaultRootWindow(pointerDisplay), &root, &child, x, y, &winX, &winY,
                          &mask))
            return true;
    }
#endif
    SDL_GetGlobalMouseState(x, y);
    return true;
}

bool mouseEnds(int x, int y) { return mouseLeft(ruleState.mouse, x, y); }

// A motion event's place on the whole desktop: each output has a window of
// its own, so a place within one window is offset by where that window is.
bool motionEnds(const SDL_MouseMotionEvent& motion) {
    int x, y;
    if (pointerPosition(&x, &y)) return mouseEnds(x, y);
    int windowX = 0, windowY = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(motion.windowID)) SDL_GetWindowPosition(window, &windowX, &windowY);
    return mouseEnds(windowX + motion.x, windowY + motion.y);
}

bool eventEnds(const SDL_Event& event) {
    if (event.type == SDL_QUIT) return true;
    switch (ruleState.rule) {
    case EndRule::AnyInput:
        if (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEWHEEL ||
            event.type == SDL_FINGERDOWN)
            return true;
        if (event.type == SDL_MOUSEMOTION) return motionEnds(event.motion);
        return false;
    case EndRule::EscapeOrClose:
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) return true;
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F12 && !event.key.repeat) ++screenshotPresses;
        return event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE;
    case EndRule::HostOnly:
        return false;
    }
    return false;
}

void noteRepaint(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) return;
    if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        blankOutputExposed(event.window.windowID);
}

}  // namespace

void beginEventRule(EndRule rule) {
    wakeFd = pumpWakeFd();
    ruleState = EventRuleState{};
    ruleState.rule = rule;
    if (rule == EndRule::AnyInput && SDL_WasInit(SDL_INIT_VIDEO)) {
        // Where the pointer is when the saver starts is "where it first
        // was"; where that cannot be asked, the first motion event says.
        int x, y;
        if (pointerPosition(&x, &y)) mouseEnds(x, y);
    }
}

// A flag and a wake: a signal watcher must never block on SDL's queue or
// the display connection, and writing to the wake never blocks.
void requestEventLoopEnd() {
    endRequested = true;
    signalPump();
}

void wakeEventPump() { signalPump(); }

int takeScreenshotKeyPresses() {
    int presses = screenshotPresses;
    screenshotPresses = 0;
    return presses;
}

bool pumpEvents(int waitMs) {
    if (endRequested.load()) return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    waitForWake(waitMs);
    SDL_Event event;
    bool end = false;
    while (SDL_PollEvent(&event)) {
        end = eventEnds(event) || end;
        noteRepaint(event);
    }
    if (ruleState.rule == EndRule::AnyInput) {
        // Motion events do not reach every window (X servers without a
        // window manager send none to a full-screen one): ask where the
        // pointer is as well.
        int x, y;
        if (pointerPosition(&x, &y)) end = mouseEnds(x, y) || end;
    }
    return end || endRequested.load();
}
