#pragma once
// The game thread's fixed-step loop: one tick per pass at most, rendering
// only the tick that has caught up with the clock, dropping the lag when it
// exceeds catchUpLimit ticks. A pass with no tick due sleeps until the next
// one is, so an idle saver leaves the processor alone between ticks.
//
// Where the host draws fewer frames than there are ticks, the loop sleeps
// until the next tick whose frame is drawn and runs the ticks before it
// back to back on waking: one wake-up a frame instead of one a tick. Those
// ticks were slept through on purpose, so each still counts as a rendered
// tick for the game, as it would have had the loop woken for it.
#include <cstdint>
#include <limits>

constexpr int catchUpLimit = 20;

// What one pass of the loop uses; the game thread's hooks call the real
// clock and runFrame, tests pass fakes.
struct LoopHooks {
    void* context;
    std::int64_t (*currentTick)(void* context);
    void (*runFrame)(void* context, bool render);
    // Returns once `tick` is due, or earlier when the run is ending.
    void (*waitForTick)(void* context, std::int64_t tick);
    void (*pumpThreadMessages)(void* context);
    // The first tick at or after `tick` whose frame the host will draw; null
    // when every rendered tick is drawn.
    std::int64_t (*nextDrawnTick)(void* context, std::int64_t tick) = nullptr;
};

struct FrameLoop {
    std::int64_t lastTick = 0;  // the tick most recently simulated
    // Ticks up to this one were slept through on purpose: rendered ticks.
    std::int64_t heldThrough = std::numeric_limits<std::int64_t>::min();
};

void beginFrameLoop(FrameLoop& loop, const LoopHooks& hooks);
void frameLoopPass(FrameLoop& loop, const LoopHooks& hooks);
