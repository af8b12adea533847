// A fixed scene stepped many times must give bit-identical results: the
// same build, run twice, and the golden digest below.
//
// The digest legitimately changes when the simulation's arithmetic changes
// on purpose (a corrected rule, a different order of operations), or with a
// different compiler or maths library (sin, cos, atan2, exp and log come
// from the platform). Optimisations must leave it alone: update it only
// together with a change that is meant to alter the motion, and say so.
#include <cfenv>
#include <cstdint>
#include <cstring>

#include "common/fnv_digest.h"
#include "physics/ranmar.h"
#include "physics_fixture.h"

using DeterminismTest = PhysicsTest;

namespace {

void buildScene() {
    Body* floor = createBox(40, -2, 40, 0, -2, 0, 0, 1);
    makeFixed(*floor);
    Body* ramp = createBox(6, -0.5f, 3, 4, 1, 0, 0, 1);
    rotateRowsZ(ramp->orientation, 0.3f);
    makeFixed(*ramp);
    Body* previous = nullptr;
    for (int i = 0; i < 6; ++i) {
        Body* b = createBox(0.4f, -0.9f, 0.4f, -6, 2 + 2 * i, 0.3f * i, 0, 1);
        b->solverPasses = 40;
        if (previous) {
            Joint& j = world.joints[world.jointCount++];
            j = Joint{};
            j.body0 = previous;
            j.body1 = b;
            j.anchor0 = Vec3{0, 0.9f, 0};
            j.anchor1 = Vec3{0, -0.9f, 0};
            j.axis0 = j.axis1 = Vec3{0, 1, 0};
            j.twist0 = j.twist1 = Vec3{1, 0, 0};
            j.swingLimit = 0.3f;
            j.twistLimit = 0.1f;
            j.hingeSpring = (i % 2) ? 1.0f : 0.0f;
        }
        previous = b;
    }
    for (int i = 0; i < 8; ++i) {
        Body* b = createBox(0.5f + 0.1f * i, -0.5f, 0.6f, 3 + 0.4f * i, 4 + 1.3f * i, -0.2f * i, 0, 1);
        rotateColumnsY(b->orientation, 0.2f * i);
    }
    Body* glass = createBox(1, -1, 1, -1, 1, 5, 0, 1);
    glass->breakImpulse = 10;
    Body* hammer = createBox(1.2f, -1.2f, 1.2f, -0.8f, 7, 5.2f, 0, 1);
    scaleMass(*hammer, 4);
    buildJointLinks();
}

uint64_t digest() {
    FnvDigest h;
    auto mix = [&h](const void* data, size_t size) { h.mix(data, size); };
    mix(&world.bodyCount, sizeof world.bodyCount);
    for (int i = 0; i < world.bodyCount; ++i) {
        const Body& b = world.bodies[i];
        mix(&b.position, sizeof b.position);
        mix(&b.velocity, sizeof b.velocity);
        mix(&b.angularVelocity, sizeof b.angularVelocity);
        mix(&b.orientation, sizeof b.orientation);
        mix(&b.removed, 1);
        mix(&b.asleep, 1);
    }
    return h.value;
}

uint64_t runScene() {
    clearBodies();
    for (Joint& j : world.joints) j = Joint{};
    world.jointCount = 0;
    physicsStep = 0;
    seedArenaRandom();
    buildScene();
    int mode = std::fegetround();
    std::fesetround(FE_DOWNWARD);  // the saver's mode
    for (int step = 0; step < 600; ++step) {
        ++physicsStep;
        stepWorld(physicsStep);
    }
    std::fesetround(mode);
    return digest();
}

}  // namespace

TEST_F(DeterminismTest, FixedSceneDigest) {
    uint64_t first = runScene();
    uint64_t second = runScene();
    EXPECT_EQ(first, second);
    EXPECT_GT(world.bodyCount, 17) << "the glass box should have shattered";
    EXPECT_EQ(first, 0x20ca53fead045b98ull) << std::hex << first;
}
