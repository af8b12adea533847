#include "shell/frame_loop.h"

#include <algorithm>

void beginFrameLoop(FrameLoop& loop, const LoopHooks& hooks) { loop.lastTick = hooks.currentTick(hooks.context); }

namespace {

// The tick to sleep until: the next one, or the next drawn one, but never
// so far that the catch-up rule would drop the ticks slept through.
std::int64_t wakeTick(FrameLoop& loop, const LoopHooks& hooks) {
    std::int64_t next = loop.lastTick + 1;
    if (!hooks.nextDrawnTick) return next;
    std::int64_t drawn = std::clamp(hooks.nextDrawnTick(hooks.context, next), next, loop.lastTick + catchUpLimit);
    loop.heldThrough = drawn - 1;
    return drawn;
}

}  // namespace

void frameLoopPass(FrameLoop& loop, const LoopHooks& hooks) {
    std::int64_t now = hooks.currentTick(hooks.context);
    if (now > loop.lastTick) {
        loop.lastTick += 1;
        // Far behind: the ticks in between are never simulated.
        if (now - loop.lastTick > catchUpLimit) loop.lastTick = now;
        hooks.runFrame(hooks.context, loop.lastTick == now || loop.lastTick <= loop.heldThrough);
    } else {
        hooks.waitForTick(hooks.context, wakeTick(loop, hooks));
    }
    hooks.pumpThreadMessages(hooks.context);
}
