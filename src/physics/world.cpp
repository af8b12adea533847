#include "physics/world.h"

#include <initializer_list>

#include "audio/play_effect.h"

World world;
uint32_t fadeColour = 0;
int worldStepped = 0;
StepHook muscleHook = nullptr;
StepHook controllerUpdateHook = nullptr;
float penaltyFactor = 0.00049f;
EffectPlayer physicsEffectPlayer = playEffect;

void clearBodies() {
    for (Body& b : world.bodies) releaseBodyLists(b);
    world.bodyCount = 0;
}

void reserveScratchBodies() {
    // Formed here rather than at static initialisation so that it rounds
    // in the simulation's floating-point mode, like every later step.
    penaltyFactor = gravityStep * -0.05f;
    for (Body* b : {&world.scratchA, &world.scratchB}) {
        if (b->corners) continue;
        reserveBodyLists(*b, scratchVertexRoom, scratchCornerRoom, scratchFaceRoom);
    }
}
