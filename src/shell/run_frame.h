#pragma once
// One tick of the game, and the rule that sets up the next bout.
#include <cstdint>

#include "wrestler/bout_view.h"

// The subsystem calls of a tick, in a table so the order can be checked
// with fakes; liveTickSteps holds the real ones.
struct TickSteps {
    void (*updateCamera)(BoutPhase gameState);
    void (*clearTextQueue)(int tick);
    void (*stepWorld)();
    void (*queueOverlayTexts)();
    void (*startNextBout)();
    void (*renderFrame)();
    int (*wrestlerStillFrames)(int index);
    // The first tick at or after the given one whose frame renderFrame will
    // draw (a host that draws fewer frames than ticks); null: every one.
    std::int64_t (*nextDrawnTick)(std::int64_t tick) = nullptr;
};

extern const TickSteps liveTickSteps;

// Wrestlers at rest for longer than this (after a start) end the bout's
// arena.
constexpr int stillFramesForNextBout = 120;

// The arena-change rule, on rendered ticks only: the bout has run past
// boutTickLimit, or both wrestlers are still and the bout has started.
bool arenaChangeDue(int boutFrames, int stillFrames0, int stillFrames1, BoutPhase gameState);

// `render`: this tick is the clock's current one.
void runFrameWith(const TickSteps& steps, bool render);
void runFrame(bool render);
