#include "physics/world.h"

#include <initializer_list>

World world;
int worldStepped = 0;
float penaltyFactor = 0.00049f;

void clearBodies() {
    for (Body& b : world.bodies) releaseBodyLists(b);
    world.bodyCount = 0;
    world.droppedContacts = 0;
    world.droppedPushes = 0;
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
