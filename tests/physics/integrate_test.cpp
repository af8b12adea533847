/*
 * Calls integrateBody and cullDebris directly to check falling asleep, staying put, turning and
 * the limit on loose bodies. No contact or joint is solved in between, so a body's velocity is
 * what the test sets plus the gravity that integrateBody adds.
 */
#include "physics_fixture.h"

using IntegrateTest = PhysicsTest;

TEST_F(IntegrateTest, LooseBodySleepsAfterThirtyOneQuietSteps) {
    Body* b = createBox(1, -1, 1, 0, 50, 0, 0, 1);
    b->velocity = Vec3{0.0029f, 0, 0};  // quiet: 8.4e-6 < 9e-6
    for (int step = 1; step <= 31; ++step) {
        b->velocity.y = 0;  // hold it still against gravity
        integrateBody(*b);
        EXPECT_EQ(b->quietSteps, step);
        EXPECT_EQ(b->asleep != 0, step == 31) << "step " << step;
    }
    // The step that puts the body to sleep already leaves gravity out.
    EXPECT_EQ(b->velocity.y, 0.0f);  // no gravity once asleep
    float y = b->position.y;
    integrateBody(*b);
    EXPECT_EQ(b->position.y, y);
    EXPECT_EQ(b->velocity.y, 0.0f);
    b->asleep = 0;
    b->velocity = Vec3{0.0031f, 0, 0};  // 9.6e-6: not quiet
    integrateBody(*b);
    // A single step above the limit throws the whole count away.
    EXPECT_EQ(b->quietSteps, 0);
}

TEST_F(IntegrateTest, JointedBodyNeverSleepsAndFixedNeverMoves) {
    Body* a = createBox(1, -1, 1, 0, 50, 0, 0, 1);
    Body* b = createBox(1, -1, 1, 0, 40, 0, 0, 1);
    Body* f = createBox(1, -1, 1, 0, 30, 0, 0, 1);
    makeFixed(*f);
    // A speed that would carry the body off y = 30 if it were integrated.
    f->velocity = Vec3{1, 1, 1};
    world.joints[0] = Joint{};
    world.joints[0].body0 = a;
    world.joints[0].body1 = b;
    world.jointCount = 1;
    // Hangs the joint on both bodies, so it has to follow the filling of joints and jointCount.
    buildJointLinks();
    for (int step = 0; step < 100; ++step) {
        a->velocity = Vec3{0, 0, 0};
        integrateBody(*a);
        integrateBody(*f);
    }
    EXPECT_FALSE(a->asleep);
    EXPECT_EQ(a->quietSteps, 0);
    EXPECT_EQ(f->position.y, 30.0f);
}

TEST_F(IntegrateTest, SpinTurnsTheAxes) {
    Body* b = createBox(1, -1, 1, 0, 50, 0, 0, 1);
    // Stored reversed: a point at +x moves with r × w = (1,0,0) × (0,-0.1,0) = (0,0,-0.1).
    b->angularVelocity = Vec3{0, -0.1f, 0};
    integrateBody(*b);
    // Row 0 is the box's x axis in world space. The tolerance tells sin 0.1 = 0.09983 from a plain
    // 0.1.
    Vec3 xAxis = row(b->orientation, 0);
    EXPECT_NEAR(xAxis.z, -std::sin(0.1f), 1e-6f);
    EXPECT_NEAR(xAxis.x, std::cos(0.1f), 1e-6f);
}

TEST_F(IntegrateTest, CullsTheLightestBeyondNinety) {
    struct Case {
        int loose;
        bool culled;
    };
    for (Case c : {Case{90, false}, Case{91, true}}) {
        clearBodies();
        Body* floor = createBox(100, -1, 100, 0, -1, 0, 0, 1);
        // Being fixed, the floor does not count: 90 loose boxes make 91 bodies and none is culled.
        makeFixed(*floor);
        Body* lightest = nullptr;
        for (int i = 0; i < c.loose; ++i) {
            float h = i == 40 || i == 41 ? 0.2f : 0.5f;  // two equally light: the first goes
            Body* b = createBox(h, -h, h, static_cast<float>(i % 10) * 3, 0.5f, static_cast<float>(i / 10) * 3, 0, 1);
            if (i == 40) lightest = b;
        }
        cullDebris();
        int removed = 0;
        // Culled bodies stay in the array with their flag set to 1, so the flags add up to the
        // number removed.
        for (int i = 0; i < world.bodyCount; ++i) removed += world.bodies[i].removed;
        EXPECT_EQ(removed, c.culled ? 1 : 0);
        EXPECT_EQ(lightest->removed != 0, c.culled);
    }
}
