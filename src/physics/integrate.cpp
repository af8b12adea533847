#include "physics/world.h"

namespace {

// e below 9e-6 per step: the body counts as still.
constexpr float quietScale = 111111.109375f;
constexpr int stepsToSleep = 30;
constexpr float peakDecay = 0.94f;

void sleepTest(Body& b) {
    float e = lengthSquared(b.angularVelocity) + lengthSquared(b.velocity);
    if (e * quietScale < 1.0f) {
        b.quietSteps += 1;
        if (b.quietSteps > stepsToSleep) b.asleep = 1;
    } else {
        b.quietSteps = 0;
    }
}

}  // namespace

void integrateBody(Body& b) {
    if (b.removed || b.fixed) return;
    if (!b.asleep) {
        rotateRowsByVector(b.orientation, b.angularVelocity);
        orthonormalize(b.orientation);
        addTo(b.position, b.velocity);
        // Jointed bodies never sleep: a figure must keep balancing.
        if (b.jointLinks == nullptr) sleepTest(b);
        if (!b.asleep) b.velocity.y += gravityStep;
    }
    b.peakImpact *= peakDecay;
}
