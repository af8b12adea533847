/*
 * Cuts and shatters boxes and checks that the pieces are sound bodies: finite, closed, with the
 * right volume, planes and inherited properties. A cut is done in two calls, cutBody to clip the
 * geometry and refinishBox to recentre it and renew what depends on it, while shatterBody retires
 * its body and appends the fragments at the end of world.bodies. The tests therefore note
 * bodyCount before shattering and read the new range afterwards. Fragment shapes depend on the
 * shared random generator, which is seeded first where a run must repeat. A separate test checks
 * in a child process how the debug log starts its file.
 */
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "physics/debug_log.h"
#include "physics/fracture.h"
#include "physics/ranmar.h"
#include "physics_fixture.h"
#include "platform/paths.h"

using FractureTest = PhysicsTest;

namespace {

// The inverse mass and inertia are included because dividing by a vanished volume or mass would
// show there first. It applies to removed bodies as well, since they stay in world.bodies.
void expectBodyFinite(const Body& b) {
    EXPECT_TRUE(finite(b.position));
    EXPECT_TRUE(finite(b.centroid));
    EXPECT_TRUE(finite(b.velocity));
    EXPECT_TRUE(std::isfinite(b.mass));
    EXPECT_TRUE(std::isfinite(b.invMass));
    EXPECT_TRUE(std::isfinite(b.inertia));
    EXPECT_TRUE(std::isfinite(b.invInertia));
    EXPECT_TRUE(std::isfinite(b.radius));
    for (const Vertex* v = b.vertices; v != b.verticesEnd; ++v) EXPECT_TRUE(finite(v->position));
}

// The fragments are world.bodies[first] up to, but not including, world.bodies[first + count].
struct Shattered {
    int first, count;
};

// Gives the cube distinctive values so that a test can tell what the fragments inherit. The
// pointer is handed back through the reference so that the caller can check the retired parent.
Shattered shatterCube(Body*& cube, Vec3 impact) {
    cube = createBox(1, -1, 1, 0, 5, 0, 3, 0.5f);
    cube->velocity = Vec3{0.1f, 0, 0};
    cube->textureOffset = Vec3{1, 2, 3};
    cube->breakImpulse = 40;
    int first = world.bodyCount;
    // An ASSERT cannot be used here, as it returns without a value and this function has one to
    // return.
    EXPECT_TRUE(shatterBody(*cube, impact));
    return Shattered{first, world.bodyCount - first};
}

}  // namespace

// The cut keeps local y from 0 to 1. Recentring shifts that to -0.5 to 0.5 while the position
// stays at 5, so in the world the half box spans 4.5 to 5.5.
TEST_F(FractureTest, HalfBoxCut) {
    Body* box = createBox(1, -1, 1, 0, 5, 0, 0, 1);
    box->breakImpulse = 55;
    cutBody(*box, Vec3{0, 1, 0}, 0);
    refinishBox(*box);
    EXPECT_FLOAT_EQ(box->volume6, 24.0f);
    EXPECT_EQ(box->position.y, 5.0f);
    EXPECT_EQ(box->breakImpulse, 55.0f);
    float lo = 1e9f, hi = -1e9f;
    for (const Vertex* v = box->vertices; v != box->verticesEnd; ++v) {
        lo = std::fmin(lo, v->position.y);
        hi = std::fmax(hi, v->position.y);
    }
    EXPECT_NEAR(lo, -0.5f, 1e-5f);
    EXPECT_NEAR(hi, 0.5f, 1e-5f);
    ASSERT_EQ(faceCount(*box), 6);
    for (const Face* f = box->faces; f != box->facesEnd; ++f) {
        // The cap left by the cut has become an ordinary face, with the same weight and tag as the
        // others.
        EXPECT_EQ(f->weight, 1.0f);
        EXPECT_EQ(f->tag, 1);
        // The planes moved with the vertices.
        for (int k = 0; k < f->cornerCount; ++k) EXPECT_NEAR(dot(f->normal, f->corners[k].vertex->position), f->offset, 1e-4f);
    }
    // Points are given in the body's own frame, where the top is now at 0.5.
    EXPECT_TRUE(insideBody(*box, Vec3{0, 0.45f, 0}));
    EXPECT_FALSE(insideBody(*box, Vec3{0, 0.55f, 0}));
    // Collision uses the moved geometry: a floor at y = 4.55 touches it.
    Body* floor = createBox(5, -1, 5, 0, 3.55f, 0, 0, 1);
    makeFixed(*floor);
    // Its bottom is at 5.55. Against the uncut box, whose top was at 6, it would touch, so stale
    // geometry would show up here.
    Body* later = createBox(0.2f, -0.2f, 0.2f, 0, 5.75f, 0, 0, 1);  // just above the remaining top at 5.5
    findContacts(physicsStep);
    bool boxFloor = false, boxLater = false;
    for (int i = 0; i < world.contactCount; ++i) {
        // The floor and the small box were created after the cut box, so they appear as bodyA.
        boxFloor |= world.contacts[i].bodyA == floor && world.contacts[i].bodyB == box;
        boxLater |= world.contacts[i].bodyA == later && world.contacts[i].bodyB == box;
    }
    EXPECT_TRUE(boxFloor);
    EXPECT_FALSE(boxLater);
}

TEST_F(FractureTest, FixedCutBoxStaysFixed) {
    Body* box = createBox(2, -1, 1, 0, 5, 0, 0, 1);
    makeFixed(*box);
    rotateRowsY(box->orientation, 0.3f);
    Mat3 turned = box->orientation;
    cutBody(*box, Vec3{1, 1, 0}, 0.2f);
    refinishBox(*box);
    EXPECT_TRUE(box->fixed);
    EXPECT_EQ(box->invMass, 0.0f);
    EXPECT_EQ(box->orientation.m[0], turned.m[0]);
    // The whole box has volume6 = 6·4·2·2 = 96. A plane through the centre would leave 48, and the
    // offset of 0.2 moves it into the kept side, so less remains.
    EXPECT_LT(box->volume6, 48.0f);
    EXPECT_NEAR(box->centroid.x, 0.0f, 1e-5f);
}

TEST_F(FractureTest, CutKeepingNothingRetiresTheBox) {
    Body* floor = createBox(10, -1, 10, 0, -1, 0, 0, 1);
    makeFixed(*floor);
    Body* box = createBox(1, -1, 1, 0, 1, 0, 0, 1);
    // No vertex of the box reaches y = 100, so the clip leaves nothing.
    cutBody(*box, Vec3{0, 1, 0}, 100);
    refinishBox(*box);
    EXPECT_TRUE(box->removed);
    expectBodyFinite(*box);
    // Starts overlapping the place of the removed box. If that box still collided, this one would
    // be pushed away instead of coming to rest with its centre 1 above the floor's top at y = 0.
    Body* other = createBox(1, -1, 1, 0, 1.5f, 0, 0, 1);
    for (int step = 0; step < 100; ++step) stepWorld(physicsStep);
    for (int i = 0; i < world.bodyCount; ++i) expectBodyFinite(world.bodies[i]);
    EXPECT_NEAR(other->position.y, 1.0f, 0.05f);  // lands on the floor, not on the ghost
}

TEST_F(FractureTest, FragmentsPartitionTheParent) {
    seedArenaRandom();
    // Fragments made once the world has been stepped get a break impulse of 120; before the first
    // step they get 100000, which the next test checks.
    worldStepped = 1;
    Body* cube;
    Shattered s = shatterCube(cube, Vec3{0.3f, 5.8f, 0.1f});
    EXPECT_TRUE(cube->removed);
    ASSERT_GE(s.count, 2);
    ASSERT_LE(s.count, 5);
    float sum = 0;
    for (int i = s.first; i < s.first + s.count; ++i) {
        const Body& f = world.bodies[i];
        sum += f.volume6;
        EXPECT_GT(f.volume6, 0.0f);
        expectBodyFinite(f);
        EXPECT_EQ(f.breakImpulse, 120.0f);
        EXPECT_EQ(f.material, 3);
        EXPECT_EQ(f.textureScale, 0.5f);
        EXPECT_EQ(f.velocity.x, 0.1f);
        EXPECT_NEAR(f.centroid.x, 0.0f, 1e-4f);
        // The centroid c is in textureOffset - (1,2,3); the body sits 1% further out.
        Vec3 c = sub(f.textureOffset, Vec3{1, 2, 3});
        Vec3 out = sub(f.position, Vec3{0, 5, 0});
        EXPECT_NEAR(out.x, 1.01f * c.x, 1e-4f);
        EXPECT_NEAR(out.y, 1.01f * c.y, 1e-4f);
        EXPECT_NEAR(out.z, 1.01f * c.z, 1e-4f);
        int exposed = 0;
        // A tag of -1 marks a face opened by the split. Each fragment must have at least one, as
        // it was separated from its neighbours.
        for (const Face* face = f.faces; face != f.facesEnd; ++face) exposed += face->tag == -1;
        EXPECT_GT(exposed, 0);
    }
    // The pieces fill the parent without gap or overlap, so their volumes add up to the whole
    // cube's 48. The small outward shift moves them but does not change their size.
    EXPECT_NEAR(sum, 48.0f, 1e-3f);
}

TEST_F(FractureTest, SameDrawsSameFragments) {
    Vec3 positions[2][5];
    float volumes[2][5];
    int counts[2];
    for (int run = 0; run < 2; ++run) {
        clearBodies();
        // Restarting the generator and clearing the bodies gives both runs the same draws and the
        // same slots. Results are copied out because the second run overwrites those bodies.
        seedArenaRandom();
        worldStepped = 0;
        Body* cube;
        Shattered s = shatterCube(cube, Vec3{-0.2f, 4.5f, 0.6f});
        counts[run] = s.count;
        for (int i = 0; i < s.count; ++i) {
            positions[run][i] = world.bodies[s.first + i].position;
            volumes[run][i] = world.bodies[s.first + i].volume6;
            EXPECT_EQ(world.bodies[s.first + i].breakImpulse, 100000.0f);  // before the first step
        }
    }
    ASSERT_EQ(counts[0], counts[1]);
    for (int i = 0; i < counts[0]; ++i) {
        // Compared exactly, since equal draws must lead to equal arithmetic.
        EXPECT_EQ(positions[0][i].x, positions[1][i].x);
        EXPECT_EQ(positions[0][i].y, positions[1][i].y);
        EXPECT_EQ(volumes[0][i], volumes[1][i]);
    }
}

TEST_F(FractureTest, NeedsTenFreeSlots) {
    struct Case {
        int freeSlots;
        bool shatters;
    };
    for (Case c : {Case{9, false}, Case{10, true}}) {
        clearBodies();
        Body* cube = createBox(1, -1, 1, 0, 5, 0, 0, 1);
        while (world.bodyCount < maxBodies - c.freeSlots) createBox(0.1f, -0.1f, 0.1f, 50, 50, 50, 0, 1);
        // With room for 512 bodies the world holds 503 or 502 here. A refusal must also leave the
        // cube in place, not retire it halfway.
        EXPECT_EQ(shatterBody(*cube, Vec3{0, 5, 0}), c.shatters);
        EXPECT_EQ(cube->removed != 0, c.shatters);
    }
    clearBodies();
    // There is plenty of room now, so only the removed flag can cause the refusal.
    Body* cube = createBox(1, -1, 1, 0, 5, 0, 0, 1);
    cube->removed = 1;
    EXPECT_FALSE(shatterBody(*cube, Vec3{0, 5, 0}));
}

TEST_F(FractureTest, JointsFollowTheirAnchorsFragment) {
    seedArenaRandom();
    Body* cube = createBox(1, -1, 1, 0, 5, 0, 0, 1);
    Body* other = createBox(0.3f, -0.3f, 0.3f, 0, 6.3f, 0, 0, 1);
    Joint& j = world.joints[world.jointCount++];
    j = Joint{};
    j.body0 = other;
    j.body1 = cube;
    j.anchor0 = Vec3{0, -0.3f, 0};
    j.anchor1 = Vec3{0, 1, 0};
    // The cube is not rotated, so adding its position is enough: the anchor is at (0, 6, 0), which
    // is also where the other box's anchor lies.
    Vec3 anchorWorld = add(j.anchor1, cube->position);
    ASSERT_TRUE(shatterBody(*cube, Vec3{0, 5.5f, 0}));
    // j refers to the entry in world.joints, so the change made by shatterBody is visible through
    // it.
    EXPECT_NE(j.body1, cube);
    EXPECT_EQ(j.body0, other);
    // The anchor is the same world point, now in the fragment's frame.
    Vec3 moved = add(transposeTimes(j.body1->orientation, j.anchor1), j.body1->position);
    // Fragments sit 1% further out than their centroid, and the anchor moves along. For a fragment
    // at y = 5.505 the centroid offset is 0.505 / 1.01 = 0.5, so the anchor is expected 0.005
    // higher, at 6.005.
    EXPECT_NEAR(moved.y, anchorWorld.y + 0.01f * (j.body1->position.y - 5) / 1.01f, 0.02f);
}

// In a fresh process, so that this is the run's first line.
TEST(DebugLog, FirstLineTruncatesThenLinesAppend) {
    // The threadsafe style runs the test program again for the child, so no log line has been
    // written in that process yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string dir = ::testing::TempDir() + "kelvanto-log-test";
    setenv("XDG_STATE_HOME", dir.c_str(), 1);
    makeDirectories(stateDirectory());
    std::string path = stateDirectory() + "/debug.!";
    // The temporary stream closes at the end of the statement, so the old line is on disk before
    // the child starts logging.
    std::ofstream(path) << "left over from an earlier run\n";
    // The child reports through its exit code: 0 only if the old line is gone and both new ones
    // are there in order.
    EXPECT_EXIT(
        {
            logLine("halott", 0);
            logLine("second", 7);
            std::ifstream in(path);
            std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::exit(all == "halott 0\nsecond 7\n" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Fragments of fragments: the clipper must keep closing every cell, whatever
// odd shapes the earlier splits left.
TEST_F(FractureTest, ShatteringFragmentsAgainKeepsTheVolume) {
    seedArenaRandom();
    Body* box = createBox(1.5f, -1, 0.7f, 0, 5, 0, 0, 1);
    rotateRowsY(box->orientation, 0.4f);
    float total = box->volume6;
    std::vector<int> live{0};
    for (int level = 0; level < 2; ++level) {
        std::vector<int> next;
        for (int index : live) {
            Body& p = world.bodies[index];
            int first = world.bodyCount;
            // The centroid is turned into world space, so each piece is struck at its own middle.
            Vec3 hit = add(p.position, transposeTimes(p.orientation, scale(p.centroid, 1.0f)));
            ASSERT_TRUE(shatterBody(p, hit));
            for (int i = first; i < world.bodyCount; ++i) next.push_back(i);
        }
        live = next;
        float sum = 0;
        for (int index : live) {
            const Body& f = world.bodies[index];
            expectBodyFinite(f);
            sum += f.volume6;
            // Normals point inwards, so a convex piece has every vertex on the inner side of every
            // face plane, within the tolerance.
            for (const Face* face = f.faces; face != f.facesEnd; ++face)
                for (const Vertex* v = f.vertices; v != f.verticesEnd; ++v)
                    EXPECT_GE(dot(face->normal, v->position) - face->offset, -1e-3f);
        }
        // The box starts with volume6 = 6·3·2·1.4 = 50.4, so about 0.05 may be lost or gained over
        // all pieces at each level.
        EXPECT_NEAR(sum, total, 1e-3f * total) << "level " << level;
    }
    // A single shattering is expected to give at most five pieces, so more than five shows that
    // the second level really split them further.
    EXPECT_GT(live.size(), 5u);
}
