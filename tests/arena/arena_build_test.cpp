// The two arena builders and the choice between them.
#include "arena/arena_build.h"
#include "arena/arena_mod.h"
#include "arena/scene_commands.h"
#include "physics/contact.h"
#include "physics/ranmar.h"
#include "shell/game_state.h"
#include "script_fixture.h"

namespace {

// Builds arenas through the built-in ring, a script text and selectArena, then reads the resulting
// global world directly. Body order carries the checks: in the ring, index 0 is the floor, 1 the
// mound, 2 to 25 the edge pieces, 26 to 56 the straw, and score cubes follow from 57. The fixture
// zeroes the score and drops the loaded mod around each test, because selectArena's result depends
// on both and a leftover would change the body counts.
class ArenaBuild : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        score[0] = score[1] = 0;
        forgetArenaMod();
    }
    void TearDown() override {
        score[0] = score[1] = 0;
        forgetArenaMod();
        ScriptTest::TearDown();
    }
};

// Vertices are relative to the body, so callers add the body's position to get a world height,
// which holds while the body is unturned. The member pointer picks the coordinate. A body without
// vertices gives -1e9.
float highestVertex(const Body& b, float Vec3::*axis) {
    float h = -1e9f;
    for (const Vertex* v = b.vertices; v != b.verticesEnd; ++v) h = std::max(h, v->position.*axis);
    return h;
}

TEST_F(ArenaBuild, TheDefaultRingIsFiftySevenFixedBodies) {
    buildDefaultRing(0);
    // 1 floor, 1 mound, 4 sides of 6 edge pieces and 31 straw pieces make 57.
    ASSERT_EQ(world.bodyCount, 57);
    for (int i = 0; i < world.bodyCount; ++i) {
        EXPECT_EQ(world.bodies[i].fixed, 1) << i;
        EXPECT_EQ(world.bodies[i].invMass, 0.0f) << i;
    }
    EXPECT_EQ(shadowLength, 40.0f);
    EXPECT_EQ(world.jointCount, 0);
}

TEST_F(ArenaBuild, FloorAndMoundHaveTheirShapes) {
    buildDefaultRing(5);
    const Body& floor = world.bodies[0];
    EXPECT_EQ(floor.material, 1);
    // The top face is what matters to anything standing on it, so position and shape are checked
    // as one sum.
    EXPECT_FLOAT_EQ(floor.position.y + highestVertex(floor, &Vec3::y), -1.0f);
    const Body& mound = world.bodies[1];
    EXPECT_EQ(mound.material, 5);
    // The bottom is stretched to 71.6 in z, the top stays 62; x stays 62.
    float bottomZ = 0, topZ = 0, maxX = 0;
    for (const Vertex* v = mound.vertices; v != mound.verticesEnd; ++v) {
        // The sign of y separates the bottom corners from the top ones. These maxima are half
        // extents, which is why they are doubled below.
        if (v->position.y < 0) bottomZ = std::max(bottomZ, v->position.z);
        else topZ = std::max(topZ, v->position.z);
        maxX = std::max(maxX, v->position.x);
    }
    EXPECT_NEAR(2 * bottomZ, 71.6f, 1e-4f);
    EXPECT_NEAR(2 * topZ, 62.0f, 1e-4f);
    EXPECT_NEAR(2 * maxX, 62.0f, 1e-4f);
    EXPECT_NEAR(mound.position.y + highestVertex(mound, &Vec3::y), 5.0f, 1e-5f);
    // volume6 is six times the volume. A plain 62 by 6 by 62 box would give exactly the right-hand
    // side, so the stretched bottom must give more.
    EXPECT_GT(mound.volume6, 6.0f * 62 * 6 * 62);
}

TEST_F(ArenaBuild, EdgeRowsAreFourSidesOfBreakablePieces) {
    buildDefaultRing(0);
    for (int side = 0; side < 4; ++side) {
        for (int j = 0; j < 6; ++j) {
            // Edge pieces start after floor and mound, six to a side: side 2, piece 3 is body 2 +
            // 12 + 3 = 17.
            const Body& piece = world.bodies[2 + side * 6 + j];
            EXPECT_FLOAT_EQ(piece.breakImpulse, 40.0f);
            EXPECT_FLOAT_EQ(piece.massScale, 3.0f);
            EXPECT_EQ(piece.impactSound, EffectSound::RingEdge);
            EXPECT_FLOAT_EQ(piece.impactGain, 0.6f);
            EXPECT_NEAR(piece.position.y, 3.0f, 1e-6f);
            // Side 0 runs along x at z = 27; each later side is turned a
            // quarter further (clockwise) about y; pieces are 18 apart.
            Vec3 p = piece.position;
            // Undoes each side's quarter turn so that one expected distance, 27, serves all four
            // sides.
            float across = side == 0 ? p.z : side == 1 ? -p.x : side == 2 ? -p.z : p.x;
            float along = side % 2 == 0 ? p.x : p.z;
            EXPECT_NEAR(across, 27.0f, 1e-4f) << side << " " << j;
            // The six places are -45, -27, -9, 9, 27 and 45. Sizes are compared because the
            // running direction flips between sides.
            EXPECT_NEAR(std::fabs(along), std::fabs((j - 2.5f) * 18.0f), 1e-4f) << side << " " << j;
            // The long axis lies along the row.
            Vec3 longAxis = row(piece.orientation, 0);
            EXPECT_NEAR(std::fabs(side % 2 == 0 ? longAxis.x : longAxis.z), 1.0f, 1e-5f);
        }
    }
}

TEST_F(ArenaBuild, StrawPiecesLieOnTheRingCircleTilted) {
    buildDefaultRing(0);
    for (int i = 26; i < 57; ++i) {
        const Body& straw = world.bodies[i];
        // Distance from the vertical axis through the origin; height is left out because it is
        // checked by itself.
        float r = std::sqrt(straw.position.x * straw.position.x + straw.position.z * straw.position.z);
        EXPECT_NEAR(r, ringRadius, 1e-4f) << i;
        EXPECT_FLOAT_EQ(straw.position.y, 5.0f);
        EXPECT_FLOAT_EQ(straw.textureScale, 0.125f);
        // The body's y axis is 45 degrees off the vertical.
        EXPECT_NEAR(row(straw.orientation, 1).y, 0.70710678f, 1e-5f) << i;
    }
    // Neighbours are 2 pi / 31 apart.
    Vec3 a = world.bodies[26].position, b = world.bodies[27].position;
    float angle = std::acos((a.x * b.x + a.z * b.z) / (ringRadius * ringRadius));
    EXPECT_NEAR(angle, 0.2026834f, 1e-4f);
}

TEST_F(ArenaBuild, ScoreCubesStandBesideTheRing) {
    score[0] = 3;
    score[1] = 1;
    buildDefaultRing(0);
    addScoreCubes(score);
    ASSERT_EQ(world.bodyCount, 61);
    // The stack rises by 2.412 per cube, starting from 6.2.
    const float heights[3] = {6.2f, 8.612f, 11.024f};
    for (int i = 0; i < 3; ++i) {
        const Body& cube = world.bodies[57 + i];
        // The first wrestler's cubes stand at x 29, z -29, and the second's at the opposite
        // corner.
        EXPECT_TRUE(vecNear(cube.position, Vec3{29, heights[i], -29}, 1e-5f)) << i;
        EXPECT_EQ(cube.material, 2);
        EXPECT_EQ(cube.fixed, 0);
        EXPECT_NEAR(cube.mass, 3 * cube.volume6, 1e-3f);
    }
    // With three cubes for the first score at 57 to 59, the second score's only cube is body 60.
    const Body& other = world.bodies[60];
    EXPECT_TRUE(vecNear(other.position, Vec3{-29, 6.2f, 29}, 1e-5f));
    EXPECT_EQ(other.material, 3);
    EXPECT_EQ(other.fixed, 0);
}

TEST_F(ArenaBuild, ScoreCubesTurnByOneDrawEach) {
    score[0] = 2;
    seedArenaRandom();
    // A second generator with the same seed predicts the draws. The first cube must get the first
    // draw, so a draw taken while the ring is built would shift each expected angle.
    Ranmar reference;
    reference.seed(arenaSeedIJ, arenaSeedKL);
    buildDefaultRing(0);
    addScoreCubes(score);
    ASSERT_EQ(world.bodyCount, 59);
    for (int i = 0; i < 2; ++i) {
        float r = reference.next();
        // A turn about the world's y axis: the body's x axis row gains a z part.
        Vec3 x = row(world.bodies[57 + i].orientation, 0);
        // The draw itself is the angle in radians. Taking the size of z leaves the direction of
        // the turn unchecked.
        EXPECT_NEAR(std::atan2(std::fabs(x.z), x.x), r, 1e-5f) << i;
        EXPECT_NEAR(x.y, 0.0f, 1e-6f);
    }
}

TEST_F(ArenaBuild, AModScriptBuildsTheGroundAndItsBoxes) {
    ASSERT_TRUE(buildScriptArena("addbox(vec(1,1,1),vec(0,5,0),4,0);"));
    ASSERT_EQ(world.bodyCount, 2);
    const Body& ground = world.bodies[0];
    // Ground centre -20 and top -10 give a half height of 10, matching the 20 in the volume check
    // below.
    EXPECT_EQ(ground.fixed, 1);
    EXPECT_TRUE(vecNear(ground.position, Vec3{0, -20, 0}));
    EXPECT_FLOAT_EQ(ground.position.y + highestVertex(ground, &Vec3::y), -10.0f);
    EXPECT_FLOAT_EQ(ground.volume6, 6.0f * 200 * 20 * 200);
    const Body& box = world.bodies[1];
    EXPECT_EQ(box.fixed, 0);
    EXPECT_EQ(box.material, 4);
    EXPECT_EQ(shadowLength, 150.0f);
    EXPECT_EQ(reportCount, 0);
}

TEST_F(ArenaBuild, AFailingModScriptReportsOnceAndLeavesTheWorldEmpty) {
    // The box statement is valid and comes before the error, so the empty world shows that bodies
    // already made are removed again.
    EXPECT_FALSE(buildScriptArena("addbox(vec(1,1,1),vec(0,5,0),4,0); x = 5+;"));
    EXPECT_EQ(reportCount, 1);
    EXPECT_EQ(reported, "Value or ( expected");
    EXPECT_EQ(world.bodyCount, 0);
    EXPECT_EQ(world.jointCount, 0);
    // A box pointer kept after the failure would point at a body that is no longer in the world.
    EXPECT_EQ(currentBox, nullptr);
}

TEST_F(ArenaBuild, EachBuildReplacesTheWorld) {
    buildDefaultRing(0);
    // Plain numbers stand in for vectors here, and the last statement needs no semicolon.
    ASSERT_TRUE(buildScriptArena("addbox(1, 5, 1, 0)"));
    EXPECT_EQ(world.bodyCount, 2);
    buildDefaultRing(0);
    EXPECT_EQ(world.bodyCount, 57);
    // An empty script is valid and leaves the ground alone.
    ASSERT_TRUE(buildScriptArena(""));
    EXPECT_EQ(world.bodyCount, 1);
}

TEST_F(ArenaBuild, SelectArenaBuildsTheLoadedMod) {
    score[0] = 1;
    selectArena(score);
    // 57 ring bodies and one cube for the single point.
    EXPECT_EQ(world.bodyCount, 58);
    EXPECT_FALSE(arenaModInUse());
    std::string path = ::testing::TempDir() + "select_arena.kvd";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("repeat(3){ addbox(1, 5, 1, 0); }", f);
    // Closing writes out the buffered text; loadArenaMod opens the path itself and could otherwise
    // read an empty file.
    std::fclose(f);
    ASSERT_TRUE(loadArenaMod(path.c_str()));
    EXPECT_TRUE(arenaModInUse());
    selectArena(score);
    // Ground plus three boxes. The score is still 1, so this also shows that a mod arena gets no
    // score cubes.
    EXPECT_EQ(world.bodyCount, 4);
    EXPECT_EQ(shadowLength, 150.0f);
}

}  // namespace
