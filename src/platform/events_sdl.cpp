/*
 * Drains SDL's event queue and decides whether anything in it ends the run under the rule chosen
 * last. beginEventRule comes first: it resets the shared rule state and, for AnyInput with video
 * running, records where the pointer is. pumpEvents then passes each waiting event to eventEnds,
 * which asks mouseEnds about motion.
 */
#include "platform/events.h"

#include <SDL.h>

#include <cstdlib>

namespace {

struct EventRuleState {
    EndRule rule = EndRule::EscapeOrClose;
    bool haveFirstMouse = false;
    int firstX = 0, firstY = 0;
};

EventRuleState ruleState;

bool mouseEnds(int x, int y) {
    if (!ruleState.haveFirstMouse) {
        ruleState.haveFirstMouse = true;
        ruleState.firstX = x;
        ruleState.firstY = y;
        return false;
    }
    return mouseMovedAway(ruleState.firstX, ruleState.firstY, x, y);
}

bool eventEnds(const SDL_Event& event) {
    if (event.type == SDL_QUIT) return true;
    switch (ruleState.rule) {
    case EndRule::AnyInput:
        if (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEWHEEL)
            return true;
        if (event.type == SDL_MOUSEMOTION) {
            int x, y;
            // Desktop coordinates, the same kind beginEventRule records; the event's own x and y
            // are relative to its window.
            SDL_GetGlobalMouseState(&x, &y);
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

bool mouseMovedAway(int firstX, int firstY, int x, int y) {
    // Strictly greater: from x = 100, 108 is still tolerated and 109 ends the run.
    return std::abs(x - firstX) > mouseMoveThreshold || std::abs(y - firstY) > mouseMoveThreshold;
}

void beginEventRule(EndRule rule) {
    ruleState = EventRuleState{};
    ruleState.rule = rule;
    if (rule == EndRule::AnyInput && SDL_WasInit(SDL_INIT_VIDEO)) {
        // Where the pointer is when the saver starts is "where it first was".
        int x, y;
        // Lets SDL take in waiting input first, so the position read next is current.
        SDL_PumpEvents();
        SDL_GetGlobalMouseState(&x, &y);
        mouseEnds(x, y);
    }
}

bool pumpEvents(int waitMs) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    SDL_Event event;
    bool end = false;
    if (SDL_WaitEventTimeout(&event, waitMs)) {
        end = eventEnds(event);
        while (SDL_PollEvent(&event)) end = eventEnds(event) || end;
    }
    return end;
}
