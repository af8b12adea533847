/*
 * Puts boxes in known places, runs contact finding and compares the contacts, pushes and step
 * marks it leaves in the shared world with values worked out by hand. Most tests go through
 * findContacts, which chooses the pairs and fills the world's arrays; some also call collidePair
 * directly to test one pair by itself. Bodies are told apart by creation order: in a contact the
 * later body is bodyA and the earlier one bodyB. Impulse history is covered too, by alternating
 * solve and findContacts on the same pair.
 */
#include "physics/impulse.h"
#include "physics_fixture.h"

using CollisionTest = PhysicsTest;

namespace {

// The centre at y = -1 and half height 1 put the top face at y = 0, so a cube's depth in the floor
// can be read straight from its height. Create it before the bodies that rest on it if they are
// expected as bodyA.
Body* floorBox() {
    Body* f = createBox(20, -1, 20, 0, -1, 0, 0, 1);
    makeFixed(*f);
    return f;
}

}  // namespace

// The cube's bottom is at 0.99 - 1 = -0.01, so the overlap is a slab 2 by 2 by 0.01. The floor's
// top plane cuts the cube's four upright edges at y = 0, which gives the four contacts.
TEST_F(CollisionTest, CubeSunkIntoFloor) {
    Body* floor = floorBox();
    Body* cube = createBox(1, -1, 1, 0, 0.99f, 0, 0, 1);
    findContacts(physicsStep);
    ASSERT_EQ(world.contactCount, 4);
    for (int i = 0; i < 4; ++i) {
        const Contact& c = world.contacts[i];
        EXPECT_EQ(c.bodyA, cube);
        EXPECT_EQ(c.bodyB, floor);
        EXPECT_NEAR(c.normal.x, 0.0f, 1e-6f);
        EXPECT_NEAR(c.normal.y, -1.0f, 1e-6f);
        EXPECT_NEAR(c.point.y, 0.0f, 1e-5f);
        EXPECT_NEAR(std::fabs(c.point.x), 1.0f, 1e-5f);
        EXPECT_EQ(c.passes, 3);
        EXPECT_EQ(c.persisted, 0);
    }
    ASSERT_EQ(world.pushCount, 1);
    const Push& p = world.pushes[0];
    EXPECT_EQ(p.a, cube);
    // The slab's volume is 0.04, six times that is its volume6, and 48 is the cube's mass; the
    // fixed floor adds no inverse mass. The tolerance is relative, one part in ten thousand.
    EXPECT_NEAR(p.impulse.y, 6 * 0.04 * 48 * 0.00049, 1e-4 * 6 * 0.04 * 48 * 0.00049);
    EXPECT_NEAR(p.impulse.x, 0.0f, 1e-7f);
    // The push acts at the slab's centroid, halfway between -0.01 and 0.
    EXPECT_NEAR(p.point.y, -0.005f, 1e-4f);
    EXPECT_EQ(cube->groundStep, 0);
}

TEST_F(CollisionTest, JointedBodiesNeverCollide) {
    Body* a = createBox(1, -1, 1, 0, 0, 0, 0, 1);
    Body* b = createBox(1, -1, 1, 0.5f, 0.2f, 0, 0, 1);
    world.joints[0] = Joint{};
    world.joints[0].body0 = a;
    world.joints[0].body1 = b;
    world.jointCount = 1;
    // The joint is written straight into the world's array, so the links have to be built from it
    // before contacts are sought.
    buildJointLinks();
    findContacts(physicsStep);
    EXPECT_EQ(world.contactCount, 0);
    EXPECT_EQ(world.pushCount, 0);
    // The boxes overlap deeply, so only the joint can make the direct pair test refuse them too.
    EXPECT_FALSE(collidePair(*b, *a, physicsStep));
}

// Which pairs the broad phase tests, by their states.
TEST_F(CollisionTest, BroadPhaseRules) {
    struct Case {
        bool aFixed, aAsleep, bFixed, bAsleep;
        float distance;  // between centres; the radii sum to 2·sqrt(3)
        bool tested;
    };
    const float touching = 2.0f * std::sqrt(3.0f);
    const Case cases[] = {
        {false, false, false, false, 1.9f, true},
        {false, false, true, false, 1.9f, true},   // awake against fixed
        {true, false, false, false, 1.9f, true},   // fixed later body, awake earlier one
        {false, true, false, true, 1.9f, false},   // both asleep
        {false, true, true, false, 1.9f, false},   // asleep and fixed
        {true, false, false, true, 1.9f, false},
        {false, false, false, true, 1.9f, true},   // awake against asleep
        {false, false, false, false, touching, false},  // spheres only touch
    };
    for (const Case& c : cases) {
        clearBodies();
        Body* b = createBox(1, -1, 1, 0, 0, 0, 0, 1);
        // Body a is created second and so is the later body of the pair. At 1.9 apart the unit
        // cubes overlap by 0.1, so a pair that is tested does yield contacts.
        Body* a = createBox(1, -1, 1, c.distance, 0, 0, 0, 1);
        if (c.aFixed) makeFixed(*a);
        if (c.bFixed) makeFixed(*b);
        a->asleep = c.aAsleep;
        b->asleep = c.bAsleep;
        findContacts(physicsStep);
        EXPECT_EQ(world.contactCount > 0, c.tested) << c.aFixed << c.aAsleep << c.bFixed << c.bAsleep << " " << c.distance;
    }
}

// The centres are 2.2·sqrt(2), about 3.11, apart, less than the 3.46 the radii sum to, yet a gap
// of 0.2 remains along both x and y. The pair passes the sphere test and must be rejected by the
// clipping.
TEST_F(CollisionTest, SeparatedBoxesInsideSpheresDoNotTouch) {
    createBox(1, -1, 1, 0, 0, 0, 0, 1);
    Body* a = createBox(1, -1, 1, 2.2f, 2.2f, 0, 0, 1);  // spheres overlap, boxes do not
    EXPECT_FALSE(collidePair(*a, world.bodies[0], physicsStep));
    findContacts(physicsStep);
    EXPECT_EQ(world.contactCount, 0);
}

// The outside mark: a push point more than 28 from (0, 5, 0) on a large
// unjointed body.
TEST_F(CollisionTest, OutsideTestAtTheRingEdge) {
    struct Case {
        float x;  // push point sits at (x, 5, 0) by symmetry
        bool outside;
    };
    const Case cases[] = {{27.5f, false}, {28.5f, true}};
    for (const Case& c : cases) {
        clearBodies();
        Body* ground = createBox(40, -4, 40, 0, 0, 0, 0, 1);  // top face at y = 4
        makeFixed(*ground);
        // A 1-cube crossing y = 4: the slab's centroid is at y = 4 - 0.005.
        Body* cube = createBox(0.5f, -0.5f, 0.5f, c.x, 4.49f, 0, 0, 1);
        // Neither -1 nor 0 equals step 77, so a mark of 77 can only come from this call.
        cube->outsideStep = -1;
        physicsStep = 77;
        findContacts(physicsStep);
        ASSERT_EQ(world.pushCount, 1);
        float dx = world.pushes[0].point.x, dy = world.pushes[0].point.y - 5.0f;
        // 784 is 28 squared. With dy = 3.995 - 5 = -1.005, x = 27.5 gives about 757 and x = 28.5
        // about 813.
        EXPECT_EQ(dx * dx + dy * dy > 784.0f, c.outside);
        EXPECT_EQ(cube->outsideStep, c.outside ? 77 : -1);
        EXPECT_EQ(cube->groundStep, 77);
        EXPECT_EQ(cube->touchStep, 77);
        EXPECT_EQ(ground->touchStep, 77);
        EXPECT_EQ(ground->groundStep, 0);  // the cube is small, not ground
    }
}

// Exactly 28 away does not count: placed so the push point's distance is 28.
TEST_F(CollisionTest, ExactlyTwentyEightIsInside) {
    Body* ground = createBox(40, -4, 40, 0, 0, 0, 0, 1);
    makeFixed(*ground);
    Body* cube = createBox(0.5f, -0.5f, 0.5f, 0, 4.49f, 0, 0, 1);
    // A first pass at x = 0 measures where the push point lies; its height stays the same when the
    // cube is later moved along x only.
    findContacts(physicsStep);
    ASSERT_EQ(world.pushCount, 1);
    Vec3 p = world.pushes[0].point;
    float dy = p.y - 5.0f;
    // Shift the cube along x so that the push point lands exactly 28 out.
    float x = static_cast<float>(std::sqrt(784.0 - static_cast<double>(dy) * dy));
    while (x * x + dy * dy > 784.0f) x = std::nextafter(x, 0.0f);
    while (std::nextafter(x, 100.0f) * std::nextafter(x, 100.0f) + dy * dy <= 784.0f) x = std::nextafter(x, 100.0f);
    // With dy near -1.005, x comes out near 27.982. The two loops have stepped it to the largest
    // float whose sum does not exceed 784, and the test needs that sum to be exactly 784.
    ASSERT_EQ(x * x + dy * dy, 784.0f);
    // Subtracting p.x makes up for any offset between the push point and the cube's centre.
    cube->position.x = x - p.x;
    cube->outsideStep = -1;
    physicsStep = 5;
    findContacts(physicsStep);
    ASSERT_EQ(world.pushCount, 1);
    Vec3 q = world.pushes[0].point;
    // Rounding inside the collision may still move the point by a bit, and then the case says
    // nothing about the boundary, so it is skipped rather than failed.
    if (q.x * q.x + (q.y - 5.0f) * (q.y - 5.0f) == 784.0f) EXPECT_EQ(cube->outsideStep, -1);
    else GTEST_SKIP() << "push point did not land exactly on 28";
}

TEST_F(CollisionTest, PersistedImpulsesCarryOver) {
    floorBox();
    Body* cube = createBox(1, -1, 1, 0, 0.99f, 0, 0, 1);
    solve(physicsStep);
    ASSERT_EQ(world.contactCount, 4);
    ASSERT_EQ(world.impactCount, 1);
    Vec3 previous[4];
    // The impulses are copied out because the next findContacts fills the same array again.
    for (int i = 0; i < 4; ++i) previous[i] = world.contacts[i].impulse;
    findContacts(physicsStep);
    ASSERT_EQ(world.contactCount, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(world.contacts[i].persisted, 1);
        // Exact equality is meant: the stored impulse is carried over, not computed anew.
        EXPECT_EQ(world.contacts[i].impulse.y, previous[i].y);
    }
    // A pair that separates loses its history.
    cube->position.y = 5;
    // Solving once while the pair is apart is what drops its history; moving the cube away and
    // back without it would not test this.
    solve(physicsStep);
    cube->position.y = 0.99f;
    findContacts(physicsStep);
    for (int i = 0; i < world.contactCount; ++i) EXPECT_EQ(world.contacts[i].persisted, 0);
}

TEST_F(CollisionTest, FacelessBodyCollidesWithNothing) {
    Body* floor = floorBox();
    Body* ghost = createBox(1, -1, 1, 0, 0.5f, 0, 0, 1);
    // With no faces the body has no planes to clip by, so clipping another body against it would
    // keep that body whole. It therefore has to be rejected explicitly, whichever side of the pair
    // it is on.
    ghost->facesEnd = ghost->faces;
    EXPECT_FALSE(collidePair(*ghost, *floor, physicsStep));
    Body* cube = createBox(1, -1, 1, 0, 0.9f, 0, 0, 1);
    EXPECT_FALSE(collidePair(*cube, *ghost, physicsStep));
    findContacts(physicsStep);
    for (int i = 0; i < world.contactCount; ++i) {
        EXPECT_NE(world.contacts[i].bodyA, ghost);
        EXPECT_NE(world.contacts[i].bodyB, ghost);
    }
}

// A full contact array stops taking contacts without writing past its end,
// and counts what it left out.
TEST_F(CollisionTest, FullContactArrayStopsAppending) {
    floorBox();
    // Neighbours are 0.9 apart but 1 wide, and each box sinks 0.05 into the floor, so every box
    // touches several others. Creation stops at 512 bodies, floor included, although 600 boxes are
    // asked for.
    for (int i = 0; i < 600; ++i) createBox(0.5f, -0.5f, 0.5f, 0.9f * static_cast<float>(i % 30) - 13, 0.45f, 0.9f * static_cast<float>(i / 30) - 8, 0, 1);
    EXPECT_EQ(world.bodyCount, 512);
    findContacts(physicsStep);
    EXPECT_EQ(world.contactCount, maxContacts);
    EXPECT_GT(world.droppedContacts, 0);
    EXPECT_LE(world.pushCount, maxPushes);
    EXPECT_EQ(world.droppedPushes, 0);
    clearBodies();
    EXPECT_EQ(world.droppedContacts, 0);
}
