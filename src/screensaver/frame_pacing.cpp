/*
 * Decides whether enough milliseconds have passed for another frame: at 60 Hz, 16 are enough and
 * 15 are not.
 */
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
