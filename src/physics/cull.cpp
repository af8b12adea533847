#include "physics/world.h"

int looseBodyLimit = debrisLimit;

// Retires the lightest loose body when there are too many: at most one per
// step, so a shower of fragments thins out gradually.
void cullDebris() {
    int loose = 0;
    Body* lightest = nullptr;
    float lightestMass = fixedMass;
    for (int i = 0; i < world.bodyCount; ++i) {
        Body& b = world.bodies[i];
        if (!isLoose(b)) continue;
        loose += 1;
        if (b.mass < lightestMass) {
            lightestMass = b.mass;
            lightest = &b;
        }
    }
    if (loose > looseBodyLimit && lightest) lightest->removed = 1;
}
