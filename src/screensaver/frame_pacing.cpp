#include <cstdint>

#include "screensaver/host_frame.h"

namespace {

constexpr int frameSlackMs = 1;

}  // namespace

bool frameDue(std::uint32_t msSinceLastFrame, int refreshRate) {
    if (refreshRate <= 0) return true;
    return static_cast<std::int64_t>(msSinceLastFrame) * refreshRate >=
           1000 - static_cast<std::int64_t>(frameSlackMs) * refreshRate;
}

int drawingRate(int refreshRate, int maxFps) {
    if (maxFps <= 0) return refreshRate;
    if (refreshRate <= 0) return maxFps;
    return maxFps < refreshRate ? maxFps : refreshRate;
}

bool takeFrame(FramePacer& pacer, std::uint32_t nowMs) {
    if (pacer.drewAFrame && !frameDue(nowMs - pacer.lastFrameMs, pacer.rate)) return false;
    pacer.drewAFrame = true;
    pacer.lastFrameMs = nowMs;
    return true;
}
