/*
 * Advances the world one step, solving contacts and joints before integrating any body.
 */
#include "physics/world.h"

void stepWorld(int step, const StepCalls& calls) {
    cullDebris();
    solve(step, calls);
    for (int i = 0; i < world.bodyCount; ++i) integrateBody(world.bodies[i]);
    if (calls.afterIntegration) calls.afterIntegration();
    worldStepped = 1;
}
