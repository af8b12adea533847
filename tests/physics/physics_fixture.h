#pragma once
// A clean world for every physics test: no bodies, no joints, step 0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "physics/world.h"

// The step number the tests hand the world step (the saver's bout clock).
inline int physicsStep = 0;

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { resetWorld(); }
    void TearDown() override { resetWorld(); }

    static void resetWorld() {
        reserveScratchBodies();
        clearBodies();
        for (Joint& j : world.joints) j = Joint{};
        world.jointCount = 0;
        world.contactCount = 0;
        world.pushCount = 0;
        world.impactCount = 0;
        physicsStep = 0;
    }
};

inline bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
