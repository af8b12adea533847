#include "platform/events.h"

#include <SDL.h>

#include <atomic>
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
    ruleState = EventRuleState{};
    ruleState.rule = rule;
    if (rule == EndRule::AnyInput && SDL_WasInit(SDL_INIT_VIDEO)) {
        // Where the pointer is when the saver starts is "where it first was".
        int x, y;
        pointerPosition(&x, &y);
        mouseEnds(x, y);
    }
}

// Only a flag: the pump looks at it at least every wait, and a signal
// watcher must never block on SDL's queue or the display connection.
void requestEventLoopEnd() { endRequested = true; }

bool pumpEvents(int waitMs) {
    if (endRequested.load()) return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    SDL_Event event;
    bool end = false;
    if (SDL_WaitEventTimeout(&event, waitMs)) {
        end = eventEnds(event);
        while (SDL_PollEvent(&event)) end = eventEnds(event) || end;
    }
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
