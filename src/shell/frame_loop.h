#pragma once
// The game thread's fixed-step loop: one tick per pass at most, rendering
// only the tick that has caught up with the clock, dropping the lag when it
// exceeds catchUpLimit ticks. A pass with no tick due sleeps until the next
// one is, so an idle saver leaves the processor alone between ticks.
#include <cstdint>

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
};

struct FrameLoop {
    std::int64_t lastTick = 0;  // the tick most recently simulated
};

void beginFrameLoop(FrameLoop& loop, const LoopHooks& hooks);
void frameLoopPass(FrameLoop& loop, const LoopHooks& hooks);
