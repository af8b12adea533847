#include "platform/events.h"

#include <SDL.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

#ifdef KELVANTO_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace {

struct EventRuleState {
    EndRule rule = EndRule::EscapeOrClose;
    MouseWatch mouse;
};

EventRuleState ruleState;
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

void pointerPosition(int* x, int* y) {
#ifdef KELVANTO_HAVE_X11
    if (!pointerDisplay && std::getenv("DISPLAY")) pointerDisplay = XOpenDisplay(nullptr);
    if (pointerDisplay) {
        Window root, child;
        int winX, winY;
        unsigned mask;
        if (XQueryPointer(pointerDisplay, DefaultRootWindow(pointerDisplay), &root, &child, x, y, &winX, &winY,
                          &mask))
            return;
    }
#endif
    SDL_GetGlobalMouseState(x, y);
}

bool mouseEnds(int x, int y) { return mouseLeft(ruleState.mouse, x, y); }

bool eventEnds(const SDL_Event& event) {
    if (event.type == SDL_QUIT) return true;
    switch (ruleState.rule) {
    case EndRule::AnyInput:
        if (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEWHEEL)
            return true;
        if (event.type == SDL_MOUSEMOTION) {
            int x, y;
            pointerPosition(&x, &y);
            return mouseEnds(x, y);
        }
        return false;
    case EndRule::EscapeOrClose:
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) return true;
        return event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE;
    case EndRule::HostOnly:
        return false;
    }
    return false;
}

}  // namespace

void beginEventRule(EndRule rule) {
    wakeFd = pumpWakeFd();
    ruleState = EventRuleState{};
    ruleState.rule = rule;
    if (rule == EndRule::AnyInput && SDL_WasInit(SDL_INIT_VIDEO)) {
        // Where the pointer is when the saver starts is "where it first was".
        int x, y;
        pointerPosition(&x, &y);
        mouseEnds(x, y);
    }
}

// A flag and a wake: a signal watcher must never block on SDL's queue or
// the display connection, and writing to the wake never blocks.
void requestEventLoopEnd() {
    endRequested = true;
    signalPump();
}

void wakeEventPump() { signalPump(); }

bool pumpEvents(int waitMs) {
    if (endRequested.load()) return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    waitForWake(waitMs);
    SDL_Event event;
    bool end = false;
    while (SDL_PollEvent(&event)) end = eventEnds(event) || end;
    if (ruleState.rule == EndRule::AnyInput) {
        // Motion events do not reach every window (X servers without a
        // window manager send none to a full-screen one): ask where the
        // pointer is as well.
        int x, y;
        pointerPosition(&x, &y);
        end = mouseEnds(x, y) || end;
    }
    return end || endRequested.load();
}
