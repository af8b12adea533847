/*
 * Decides which simulation ticks are drawn, by turning a frame rate into a least distance in ticks
 * from the last drawn one.
 */
#include <cstdint>

#include "screensaver/host_frame.h"

namespace {

constexpr int frameSlackMs = 1;
constexpr int ticksPerSecond = 120;

}  // namespace

// The fewest ticks d with d / 120 s >= 1 / rate - the slack.
int ticksPerFrame(int rate) {
    if (rate <= 0) return 1;
    // Scaled by 1000 * rate to stay in integers and rounded up: 60 gives 112800 / 60000, so 2
    // ticks; 50 gives 114000 / 50000, so 3.
    std::int64_t needed = static_cast<std::int64_t>(ticksPerSecond) * (1000 - frameSlackMs * rate);
    std::int64_t perTick = static_cast<std::int64_t>(rate) * 1000;
    std::int64_t ticks = (needed + perTick - 1) / perTick;
    return ticks > 1 ? static_cast<int>(ticks) : 1;
}

int drawingRate(int refreshRate, int maxFps) {
    if (maxFps <= 0) return refreshRate;
    if (refreshRate <= 0) return maxFps;
    return maxFps < refreshRate ? maxFps : refreshRate;
}

std::int64_t nextFrameTick(const FramePacer& pacer, std::int64_t tick) {
    if (!pacer.drewAFrame) return tick;
    std::int64_t due = pacer.lastFrameTick + ticksPerFrame(pacer.rate);
    return due > tick ? due : tick;
}

// The pacer changes only when the tick is taken, so skipped ticks do not delay the next frame.
bool takeFrame(FramePacer& pacer, std::int64_t tick) {
    if (nextFrameTick(pacer, tick) != tick) return false;
    pacer.drewAFrame = true;
    pacer.lastFrameTick = tick;
    return true;
}
