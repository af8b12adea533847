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

std::int64_t millisecondsUntil(const FrameClock& clock, std::int64_t tick) {
    if (tick <= 0) return 0;
    // The first widened reading whose tick number reaches `tick`.
    std::uint64_t dueMs = (static_cast<std::uint64_t>(tick) * 1000 + ticksPerSecond - 1) / ticksPerSecond;
    return dueMs > clock.widenedMs ? static_cast<std::int64_t>(dueMs - clock.widenedMs) : 0;
}

std::int64_t millisecondsUntilTick(std::int64_t tick) { return millisecondsUntil(gameClock, tick); }
