#include "shell/frame_clock.h"

#include "platform/clock.h"

std::int64_t tickFromMilliseconds(FrameClock& clock, std::uint32_t ms) {
    if (!clock.started) {
        clock.started = true;
        clock.widenedMs = ms;
    } else {
        // Unsigned difference: a wrap of the 32-bit reading is a small step.
        clock.widenedMs += static_cast<std::uint32_t>(ms - clock.lastMs);
    }
    clock.lastMs = ms;
    return static_cast<std::int64_t>(clock.widenedMs * ticksPerSecond / 1000);
}

namespace {
FrameClock gameClock;
}

std::int64_t currentTick() { return tickFromMilliseconds(gameClock, millisecondClock()); }
