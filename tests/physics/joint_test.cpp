/*
 * Joins two cubes, runs whole world steps and measures how the joint holds its anchors, aligns its
 * hinge and keeps its swing limit. The measures are relative, one cube against the other, so their
 * common fall does not matter. A test takes a joint from joinPair, sets the fields it needs, calls
 * buildJointLinks and then steps; buildJointLinks also clears the joint's accumulated impulses and
 * flags. The last two tests check that clearing and the places where stepWorld makes its calls.
 */
#include "physics/impulse.h"
#include "physics_fixture.h"

using JointTest = PhysicsTest;

namespace {

// Two unit cubes high above everything, joined at their centres' anchors.
Joint& joinPair(Body*& a, Body*& b, Vec3 bPosition) {
    a = createBox(0.5f, -0.5f, 0.5f, 0, 100, 0, 0, 1);
    b = createBox(0.5f, -0.5f, 0.5f, bPosition.x, bPosition.y, bPosition.z, 0, 1);
    // Takes the next free slot, so a loop over cases has to zero jointCount. The reference
    // returned points into world.joints, which lets the caller change the joint in place.
    Joint& j = world.joints[world.jointCount++];
    j = Joint{};
    j.body0 = a;
    j.body1 = b;
    // Axes and anchors are given in each body's own frame; both cubes start unturned, so the axes
    // agree at first.
    j.axis0 = j.axis1 = Vec3{0, 1, 0};
    j.twist0 = j.twist1 = Vec3{1, 0, 0};
    j.swingLimit = 2;  // never reached: lengthSquared of a cross of unit vectors is at most 1
    j.twistLimit = 2;
    return j;
}

Vec3 gapOf(const Joint& j) {
    // The transposed orientation takes the anchor from the body's frame into the world's.
    Vec3 pa = add(transposeTimes(j.body0->orientation, j.anchor0), j.body0->position);
    Vec3 pb = add(transposeTimes(j.body1->orientation, j.anchor1), j.body1->position);
    return sub(pb, pa);
}

float angleBetween(Vec3 a, Vec3 b) {
    // Sine and cosine together stay accurate at small angles, where an arc cosine of the dot
    // product would lose digits.
    return std::atan2(std::sqrt(lengthSquared(cross(a, b))), dot(a, b));
}

}  // namespace

TEST_F(JointTest, CoincidentAnchorsStayJoined) {
    Body *a, *b;
    Joint& j = joinPair(a, b, Vec3{0, 101, 0});
    // The top of a and the bottom of b meet at y = 100.5.
    j.anchor0 = Vec3{0, 0.5f, 0};
    j.anchor1 = Vec3{0, -0.5f, 0};
    buildJointLinks();
    // The spin swings a's anchor away from b's, so the joint has work to do.
    a->angularVelocity = Vec3{0.01f, 0.02f, 0};
    for (int step = 0; step < 300; ++step) {
        stepWorld(physicsStep);
        ASSERT_LT(std::sqrt(lengthSquared(gapOf(j))), 1e-3f) << "step " << step;
    }
}

TEST_F(JointTest, GapClosesByThreePercentPerStep) {
    Body *a, *b;
    Joint& j = joinPair(a, b, Vec3{1, 100, 0});
    buildJointLinks();
    float gap = std::sqrt(lengthSquared(gapOf(j)));
    ASSERT_FLOAT_EQ(gap, 1.0f);
    for (int step = 0; step < 50; ++step) {
        stepWorld(physicsStep);
        Vec3 g = gapOf(j);
        float next = std::sqrt(lengthSquared(g));
        // Measured against the step before, so errors do not pile up; over 50 steps the gap
        // shrinks to about 0.97^50 = 0.22.
        EXPECT_NEAR(next / gap, 0.97f, 1e-3f) << "step " << step;
        EXPECT_GT(g.x, 0.0f);  // no overshoot: b stays on its side
        gap = next;
    }
}

TEST_F(JointTest, HingeSpringAlignsTwistAxesWithoutReopening) {
    Body *a, *b;
    Joint& j = joinPair(a, b, Vec3{0, 100, 0});
    j.hingeSpring = 1;
    rotateColumnsY(b->orientation, 0.4f);
    buildJointLinks();
    // Signed: the twist axes' cross product along the hinge axis.
    auto misalignment = [&] {
        // The twist axes lie across the hinge axis y, so this is the sine of the angle between
        // them, and its sign tells the side.
        return cross(transposeTimes(a->orientation, j.twist0), transposeTimes(b->orientation, j.twist1)).y;
    };
    float start = misalignment();
    EXPECT_NEAR(start, -std::sin(0.4f), 1e-4f);
    float previous = start;
    for (int step = 0; step < 600; ++step) {
        stepWorld(physicsStep);
        float m = misalignment();
        // It may overshoot through zero once, but never opens up on one side.
        bool crossed = (m > 0) != (previous > 0);
        if (!crossed) { EXPECT_LE(std::fabs(m), std::fabs(previous) + 1e-6f) << "step " << step; }
        if (step == 0) { EXPECT_GT(std::fabs(m), std::fabs(start) - 0.05f); }  // slowly
        previous = m;
    }
    EXPECT_LT(std::fabs(previous), 1e-3f);
    EXPECT_NE(j.limitFlags & jointHingeActive, 0);
}

TEST_F(JointTest, SwingLimitPullsBackButIsFreeBelowIt) {
    struct Case {
        float tilt;
        bool limited;
    };
    const float limitAngle = 0.2f;
    const Case cases[] = {{0.5f, true}, {0.1f, false}};
    for (const Case& c : cases) {
        clearBodies();
        // joinPair appends, so without this the second case would keep the first one's joint.
        world.jointCount = 0;
        Body *a, *b;
        Joint& j = joinPair(a, b, Vec3{0, 100, 0});
        // The limit is compared with a squared sine, not an angle: sin² 0.2 is about 0.0395.
        j.swingLimit = std::sin(limitAngle) * std::sin(limitAngle);
        rotateColumnsZ(b->orientation, c.tilt);
        b->angularVelocity = Vec3{0, 0.01f, 0};  // a turn about the swing axis itself
        buildJointLinks();
        auto swing = [&] { return angleBetween(transposeTimes(a->orientation, j.axis0), transposeTimes(b->orientation, j.axis1)); };
        // Taken before the step, which changes both spins: 0 - 0.01 = -0.01 about y.
        Vec3 relative = sub(a->angularVelocity, b->angularVelocity);
        stepWorld(physicsStep);
        EXPECT_EQ((j.limitFlags & jointSwingActive) != 0, c.limited);
        if (c.limited) {
            // A corrective turn of 0.2 of the excess sine per step.
            float expected = 0.2f * (std::sin(c.tilt) - std::sin(limitAngle));
            // For a tilt of 0.5 that is 0.2 × (0.479 - 0.199), about 0.056, and the swing drops to
            // about 0.444.
            EXPECT_NEAR(c.tilt - swing(), expected, 0.1f * expected);
            for (int step = 0; step < 300; ++step) stepWorld(physicsStep);
            // It settles at the limit and is not pulled on to zero.
            EXPECT_NEAR(swing(), limitAngle, 0.02f);
        } else {
            // Only the damping acts: 20% of the relative turn is gone.
            Vec3 after = sub(a->angularVelocity, b->angularVelocity);
            EXPECT_NEAR(after.y, 0.8f * relative.y, 1e-6f);
            EXPECT_NEAR(swing(), c.tilt, 1e-3f);
        }
    }
}

TEST_F(JointTest, LinksAndAccumulatorsAreRebuilt) {
    Body *a, *b;
    Joint& j = joinPair(a, b, Vec3{0, 100, 0});
    // Leftovers that would carry into the next solve if they were not cleared.
    j.swingImpulse = 5;
    j.twistImpulse = 6;
    j.limitFlags = 7;
    buildJointLinks();
    EXPECT_EQ(j.swingImpulse, 0.0f);
    EXPECT_EQ(j.twistImpulse, 0.0f);
    EXPECT_EQ(j.limitFlags, 0);
    ASSERT_NE(a->jointLinks, nullptr);
    EXPECT_EQ(a->jointLinks->other, b);
    EXPECT_EQ(b->jointLinks->other, a);
    EXPECT_EQ(a->jointLinks->joint, &j);
    EXPECT_EQ(a->jointLinks->next, nullptr);
}

// The solver-pass call runs after every one of the 40 iterations, the
// integration call once after the bodies have moved.
TEST_F(JointTest, StepCallsRunInTheirPlaces) {
    // Static, so the lambdas below can use them without a capture. They keep their values between
    // runs and are reset by hand.
    static int muscleCalls, controllerCalls;
    static float seenY;
    muscleCalls = controllerCalls = 0;
    Body* box = createBox(0.5f, -0.5f, 0.5f, 0, 10, 0, 0, 1);
    StepCalls calls;
    calls.afterSolverPass = [] { ++muscleCalls; };
    calls.afterIntegration = [] {
        ++controllerCalls;
        seenY = world.bodies[0].position.y;
    };
    stepWorld(physicsStep, calls);
    EXPECT_EQ(muscleCalls, 40);
    EXPECT_EQ(controllerCalls, 1);
    // Equal to the final position: the call comes after the move, and nothing moves the box
    // afterwards.
    EXPECT_EQ(seenY, box->position.y);
    EXPECT_EQ(worldStepped, 1);
}
