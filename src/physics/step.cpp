#include "physics/world.h"
#include "shell/game_state.h"

// Fades in over the first 32 steps of a bout.
void refreshFadeColour() {
    int a = 8 * boutFrames;
    if (a > 255) a = 255;
    if (a < 0) a = 0;
    fadeColour = static_cast<uint32_t>(((a * a) >> 8) * 257 + (a << 16));
}

void stepWorld() {
    cullDebris();
    refreshFadeColour();
    solve();
    for (int i = 0; i < world.bodyCount; ++i) integrateBody(world.bodies[i]);
    if (controllerUpdateHook) controllerUpdateHook();
    worldStepped = 1;
}
