// Whole-world runs that catch what the unit tests miss: rest, sleep,
// connectedness and fracture over thousands of steps.
#include "physics/fracture.h"
#include "physics/ranmar.h"
#include "physics_fixture.h"

using ScenarioTest = PhysicsTest;

namespace {

void expectAllFinite() {
    for (int i = 0; i < world.bodyCount; ++i) {
        const Body& b = world.bodies[i];
        ASSERT_TRUE(finite(b.position)) << "body " << i;
        ASSERT_TRUE(finite(b.velocity)) << "body " << i;
        ASSERT_TRUE(finite(b.angularVelocity)) << "body " << i;
        for (float m : b.orientation.m) ASSERT_TRUE(std::isfinite(m)) << "body " << i;
    }
}

Body* fixedFloor() {
    Body* f = createBox(30, -1, 30, 0, -1, 0, 0, 1);
    makeFixed(*f);
    return f;
}

Vec3 anchorGap(const Joint& j) {
    Vec3 pa = add(transposeTimes(j.body0->orientation, j.anchor0), j.body0->position);
    Vec3 pb = add(transposeTimes(j.body1->orientation, j.anchor1), j.body1->position);
    return sub(pb, pa);
}

Vec3 positions[maxBodies];

void rememberPositions() {
    for (int i = 0; i < world.bodyCount; ++i) positions[i] = world.bodies[i].position;
}

// Largest distance any body has moved since rememberPositions.
float largestMove(int from) {
    float worst = 0;
    for (int i = from; i < world.bodyCount; ++i)
        if (!world.bodies[i].removed) worst = std::fmax(worst, std::sqrt(lengthSquared(sub(world.bodies[i].position, positions[i]))));
    return worst;
}

void run(int steps) {
    for (int step = 0; step < steps; ++step) {
        ++physicsStep;
        stepWorld(physicsStep);
        if (step % 100 == 0) expectAllFinite();
    }
    expectAllFinite();
}

}  // namespace

TEST_F(ScenarioTest, DroppedBoxesComeToRestAndSleep) {
    fixedFloor();
    for (int i = 0; i < 10; ++i) createBox(1, -1, 1, 3.0f * i - 15, 1.5f + 0.3f * i, 0.1f * i, 0, 1);
    run(400);
    for (int i = 1; i <= 10; ++i) {
        const Body& b = world.bodies[i];
        EXPECT_TRUE(b.asleep) << "box " << i;
        EXPECT_NEAR(b.position.x, 3.0f * (i - 1) - 15, 0.01f) << "box " << i;
        // A hard landing sinks in, and the push out is slow: it may fall
        // asleep a little sunk.
        EXPECT_GT(b.position.y, 0.8f) << "box " << i;
        EXPECT_LT(b.position.y, 1.01f) << "box " << i;
        EXPECT_NEAR(row(b.orientation, 1).y, 1.0f, 1e-4f) << "box " << i;
    }
    rememberPositions();
    run(300);
    EXPECT_EQ(largestMove(1), 0.0f);
}

// Boxes touching a movable neighbour are kept awake by every contact with
// volume, so a stack never sleeps: it must stand still on its own. Each box
// is a little smaller than the one below: equal boxes share side planes,
// and the slivers of side face inside the lower box tilt the contact normal.
TEST_F(ScenarioTest, StackOfThreeStandsStill) {
    fixedFloor();
    for (int i = 0; i < 3; ++i) {
        float h = 1.0f - 0.1f * i;
        createBox(h, -1, h, 0, 1.01f + 2.02f * i, 0, 0, 1);
    }
    run(1500);
    rememberPositions();
    run(500);
    EXPECT_LT(largestMove(1), 0.005f);
    for (int i = 0; i < 3; ++i) {
        const Body& b = world.bodies[1 + i];
        EXPECT_NEAR(b.position.x, 0.0f, 0.05f) << "box " << i;
        EXPECT_NEAR(b.position.z, 0.0f, 0.05f) << "box " << i;
        EXPECT_NEAR(b.position.y, 1.0f + 2.0f * i, 0.02f) << "box " << i;
    }
}

// The point constraints are not warm-started, so a long chain stretches a
// little at the top (the bias must make up for what 40 iterations leave);
// it must never come apart, however long it swings.
TEST_F(ScenarioTest, HangingChainsStayConnected) {
    struct Case {
        int links;
        int steps;
        float worstGap;
    };
    const Case cases[] = {{5, 2000, 0.03f}, {15, 10000, 0.1f}};
    for (const Case& c : cases) {
        resetWorld();
        Body* top = createBox(1, -1, 1, 0, 40, 0, 0, 1);
        makeFixed(*top);
        Body* previous = top;
        for (int i = 0; i < c.links; ++i) {
            Body* link = createBox(0.3f, -1, 0.3f, 0, 0, 0, 0, 1);
            Joint& j = world.joints[world.jointCount++];
            j = Joint{};
            j.body0 = previous;
            j.body1 = link;
            j.anchor0 = Vec3{0, -1, 0};
            j.anchor1 = Vec3{0, 1, 0};
            j.axis0 = j.axis1 = Vec3{0, 1, 0};
            j.twist0 = j.twist1 = Vec3{1, 0, 0};
            j.swingLimit = 0.5f;
            j.twistLimit = 0.2f;
            link->solverPasses = 40;
            rotateColumnsZ(link->orientation, 0.4f);  // the chain starts out of plumb and swings
            subFrom(link->position, anchorGap(j));
            previous = link;
        }
        buildJointLinks();
        float worst = 0;
        for (int step = 0; step < c.steps; ++step) {
            ++physicsStep;
            stepWorld(physicsStep);
            for (int i = 0; i < world.jointCount; ++i) worst = std::fmax(worst, std::sqrt(lengthSquared(anchorGap(world.joints[i]))));
        }
        expectAllFinite();
        EXPECT_LT(worst, c.worstGap) << c.links << " links";
        Body& end = world.bodies[c.links];
        EXPECT_LT(end.position.y, 40.0f - 1.5f * c.links) << c.links << " links";
    }
}

TEST_F(ScenarioTest, HeavyBoxShattersBreakableBoxIntoRestingFragments) {
    Body* floor = createBox(30, -3, 30, 0, -3, 0, 0, 1);
    makeFixed(*floor);
    seedArenaRandom();
    Body* target = createBox(1, -1, 1, 0, 1, 0, 0, 1);
    target->breakImpulse = 10;
    Body* hammer = createBox(1.5f, -1.5f, 1.5f, 0.3f, 9, 0.2f, 0, 1);
    scaleMass(*hammer, 3);
    int first = world.bodyCount;
    run(2300);
    EXPECT_TRUE(target->removed);
    EXPECT_FALSE(hammer->removed);
    int fragments = 0;
    for (int i = first; i < world.bodyCount; ++i) fragments += !world.bodies[i].removed;
    EXPECT_GE(fragments, 2);
    rememberPositions();
    run(200);
    EXPECT_LT(largestMove(first - 1), 0.01f);
    for (int i = first - 1; i < world.bodyCount; ++i)
        EXPECT_GT(world.bodies[i].position.y, 0.0f) << "body " << i << " sank into the floor";
}
