/*
 * Steps the simulation towards the clock through the supplied hooks.
 */
#include "shell/frame_loop.h"

void beginFrameLoop(FrameLoop& loop, const LoopHooks& hooks) { loop.lastTick = hooks.currentTick(hooks.context); }

void frameLoopPass(FrameLoop& loop, const LoopHooks& hooks) {
    std::int64_t now = hooks.currentTick(hooks.context);
    if (now > loop.lastTick) {
        // From lastTick 100, a clock at 121 leaves a lag of 20 and lastTick stays 101; at 122 the
        // lag is 21 and lastTick jumps to 122.
        loop.lastTick += 1;
        // Far behind: the ticks in between are never simulated.
        if (now - loop.lastTick > catchUpLimit) loop.lastTick = now;
        hooks.runFrame(hooks.context, loop.lastTick == now);
    } else {
        hooks.waitForTick(hooks.context, loop.lastTick + 1);
    }
    hooks.pumpThreadMessages(hooks.context);
}
