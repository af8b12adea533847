#pragma once
// The 120 Hz tick source. The millisecond clock wraps after 2^32 ms (and
// ms * 120 after about ten hours in 32 bits); the tick count here is
// widened to 64 bits so that a wrap never moves it backwards and the
// simulation never stalls waiting for the clock to catch up again.
#include <cstdint>

constexpr int ticksPerSecond = 120;

struct FrameClock {
    bool started = false;
    std::uint32_t lastMs = 0;     // last raw reading
    std::uint64_t widenedMs = 0;  // first reading plus every forward step since
};

// The tick number for a raw millisecond reading; readings must come at
// least once per 2^31 ms.
std::int64_t tickFromMilliseconds(FrameClock& clock, std::uint32_t ms);

// The game thread's clock over the platform millisecond clock.
std::int64_t currentTick();

// Milliseconds from the clock's last reading until `tick` is due (0 when it
// already is). Sleeping that long from the reading never wakes before it.
std::int64_t millisecondsUntil(const FrameClock& clock, std::int64_t tick);
// The same on the game thread's clock.
std::int64_t millisecondsUntilTick(std::int64_t tick);
