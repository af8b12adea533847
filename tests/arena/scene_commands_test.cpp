// Scene commands build the arena while the script is read.
#include "arena/scene_commands.h"
#include "physics/ranmar.h"
#include "script_fixture.h"

namespace {

// The ground slab is body 0; the script's boxes follow.
bool build(const std::string& script) { return buildScriptWorld(script.c_str()); }

// One row of the material table: the script text put in as the third argument of addbox, and the
// index the finished body must hold.
struct MaterialCase {
    const char* material;
    int expected;
};

class AddboxMaterial : public ScriptTest, public ::testing::WithParamInterface<MaterialCase> {};

// The box is body 1 because the ground takes slot 0, so a count of 2 shows that the odd material
// was accepted and not refused.
TEST_P(AddboxMaterial, IsTruncatedAndClamped) {
    ASSERT_TRUE(build(std::string("addbox(vec(1,1,1), vec(0,5,0), ") + GetParam().material + ", 0)"));
    ASSERT_EQ(world.bodyCount, 2);
    EXPECT_EQ(world.bodies[1].material, GetParam().expected);
}

// The fraction is dropped toward zero and the result held to 0 through 31, so 2.9 gives 2 and 40
// gives 31. NaN and 10^20 have no int value of their own and must still land inside the range, at
// 0 and 31. A vector counts by its x: vec(5,9,9) gives 5.
INSTANTIATE_TEST_SUITE_P(Table, AddboxMaterial,
                         ::testing::Values(MaterialCase{"40", 31}, MaterialCase{"-3", 0}, MaterialCase{"2.9", 2},
                                           MaterialCase{"-0.9", 0}, MaterialCase{"31", 31}, MaterialCase{"0/0", 0},
                                           MaterialCase{"10^20", 31}, MaterialCase{"vec(5,9,9)", 5}));

// The sizes given are half extents: vec(1,2,3) is a box of 2 by 4 by 6. volume6 holds six times
// the volume, here 6 * 48 = 288.
TEST_F(ScriptTest, AddboxTakesHalfExtentsAndAPosition) {
    ASSERT_TRUE(build("addbox(vec(1,2,3), vec(4,5,6), 7, 0)"));
    const Body& box = world.bodies[1];
    EXPECT_FLOAT_EQ(box.volume6, 6.0f * 2 * 4 * 6);
    EXPECT_TRUE(vecNear(box.position, Vec3{4, 5, 6}));
    EXPECT_FLOAT_EQ(box.textureScale, 0.0625f);
    EXPECT_EQ(box.fixed, 0);
    float top = -1e9f;
    // Vertices are relative to the body's position, so the highest one lies at the half extent 2
    // and not at 5 + 2 = 7.
    for (const Vertex* v = box.vertices; v != box.verticesEnd; ++v) top = std::max(top, v->position.y);
    EXPECT_FLOAT_EQ(top, 2.0f);
}

// The flag is cut to a whole number before it is compared with zero: 0.5 becomes 0 and leaves the
// box loose, while -1 fixes it. A fixed body has an inverse mass of zero.
TEST_F(ScriptTest, AddboxFixesWhenTheTruncatedFlagIsNotZero) {
    ASSERT_TRUE(build("addbox(1, 0, 1, 1); addbox(1, 9, 1, 0.5); addbox(1, 18, 1, -1); addbox(1, 27, 1, 0)"));
    ASSERT_EQ(world.bodyCount, 5);
    EXPECT_EQ(world.bodies[1].fixed, 1);
    EXPECT_EQ(world.bodies[1].invMass, 0.0f);
    EXPECT_EQ(world.bodies[2].fixed, 0);
    EXPECT_EQ(world.bodies[3].fixed, 1);
    EXPECT_EQ(world.bodies[4].fixed, 0);
}

TEST_F(ScriptTest, ASpaceAfterTheBracketAndCommasOfACallIsAllowed) {
    ASSERT_TRUE(build("addbox( vec(8,8,3), vec(0,-2,-33),10,1);"));
    EXPECT_EQ(world.bodyCount, 2);
}

// The signs of the extents do not matter: the volume is still 6 * 2 * 4 * 6 = 288, and the mass
// must come out positive.
TEST_F(ScriptTest, NegativeExtentsBuildTheSameBox) {
    ASSERT_TRUE(build("addbox(vec(-1,2,-3), vec(0,5,0), 1, 0)"));
    EXPECT_FLOAT_EQ(world.bodies[1].volume6, 288.0f);
    EXPECT_GT(world.bodies[1].mass, 0.0f);
}

// The tiny extent is not zero itself, but its cube, near 10^-60, is below the smallest float and
// so leaves no volume. Infinite and NaN extents get the same message; an infinite position has its
// own.
TEST_F(ScriptTest, BoxesWithoutVolumeOrPlaceAreRefused) {
    struct Bad {
        const char* script;
        const char* message;
    };
    for (Bad bad : {Bad{"addbox(vec(1,0,1), 0, 1, 0)", badBoxSizeMessage},
                    Bad{"addbox(1/0, 0, 1, 0)", badBoxSizeMessage},
                    Bad{"addbox(0/0, 0, 1, 0)", badBoxSizeMessage},
                    Bad{"addbox(0.00000000000000000001, 0, 1, 0)", badBoxSizeMessage},
                    Bad{"addbox(1, vec(0, 1/0, 0), 1, 0)", badBoxPositionMessage}}) {
        EXPECT_FALSE(build(bad.script)) << bad.script;
        EXPECT_EQ(reported, bad.message) << bad.script;
        // A failed build leaves the world empty, without even the ground slab.
        EXPECT_EQ(world.bodyCount, 0) << bad.script;
    }
}

// The first call comes before any addbox and must leave the ground at its 100000. The second asks
// for 5 and is raised to 10, the third sets 40 as given, and the last box shows the default for a
// box without the command.
TEST_F(ScriptTest, BreakabilityActsOnTheCurrentBoxWithAFloorOfTen) {
    ASSERT_TRUE(build("breakability(5); addbox(1, 5, 1, 0); breakability(5); addbox(1, 9, 1, 0); breakability(40);"
                      "addbox(1, 13, 1, 0)"));
    ASSERT_EQ(world.bodyCount, 4);
    EXPECT_FLOAT_EQ(world.bodies[0].breakImpulse, 100000.0f);
    EXPECT_FLOAT_EQ(world.bodies[1].breakImpulse, 10.0f);
    EXPECT_FLOAT_EQ(world.bodies[2].breakImpulse, 40.0f);
    EXPECT_FLOAT_EQ(world.bodies[3].breakImpulse, 100000.0f);
}

// The ground is never the current box, so these commands must not reach it: it keeps its full 200
// by 20 by 200 size, its strength and its unturned axes.
TEST_F(ScriptTest, CommandsWithoutACurrentBoxDoNothing) {
    ASSERT_TRUE(build("cutplane(vec(0,1,0), 0); turnto(vec(1,0,0)); breakability(50); man(0, 1, 2)"));
    ASSERT_EQ(world.bodyCount, 1);
    const Body& ground = world.bodies[0];
    EXPECT_FLOAT_EQ(ground.volume6, 6.0f * 200 * 20 * 200);
    EXPECT_FLOAT_EQ(ground.breakImpulse, 100000.0f);
    EXPECT_TRUE(vecNear(row(ground.orientation, 2), Vec3{0, 0, 1}));
}

// Commands can stand inside an expression because each has a value. The plane at -5 lies outside a
// box of half extent 1, so the cut takes nothing away.
TEST_F(ScriptTest, CommandsGiveZero) {
    ASSERT_TRUE(build("a = addbox(1, 5, 1, 0) + cutplane(vec(0,1,0), -5) + turnto(1) + man(1,2,3) + breakability(20)"));
    EXPECT_TRUE(vecNear(globalValue("a"), all(0)));
}

// No further addbox follows here, so the end of the script has to finish the box. The cube of side
// 2 has a volume6 of 48 and half of it remains, 24. The vertices are then moved so that the
// centroid is the origin: the remaining thickness of 1 runs from -0.5 to 0.5, while the position
// stays where the script put it.
TEST_F(ScriptTest, TheLastBoxIsFinishedAfterItsCut) {
    ASSERT_TRUE(build("addbox(vec(1,1,1), vec(0,5,0), 4, 0); cutplane(vec(0,1,0), 0)"));
    ASSERT_EQ(world.bodyCount, 2);
    const Body& box = world.bodies[1];
    EXPECT_NEAR(box.volume6, 24.0f, 1e-4f);
    EXPECT_NEAR(box.mass, 24.0f, 1e-4f);
    EXPECT_TRUE(vecNear(box.centroid, Vec3{0, 0, 0}, 1e-6f));
    EXPECT_TRUE(vecNear(box.position, Vec3{0, 5, 0}));
    float low = 1e9f, high = -1e9f;
    for (const Vertex* v = box.vertices; v != box.verticesEnd; ++v) {
        low = std::min(low, v->position.y);
        high = std::max(high, v->position.y);
    }
    EXPECT_NEAR(low, -0.5f, 1e-6f);
    EXPECT_NEAR(high, 0.5f, 1e-6f);
}

// Cut, fixed flag and strength all have to survive the finishing that the second addbox sets off.
// The inverse mass must still be zero after the cut.
TEST_F(ScriptTest, EarlierBoxesAreFinishedWhenTheNextIsAdded) {
    ASSERT_TRUE(build("addbox(1, 5, 1, 1); cutplane(vec(1,0,0), 0); breakability(70); addbox(1, 9, 1, 0)"));
    const Body& cut = world.bodies[1];
    EXPECT_NEAR(cut.volume6, 24.0f, 1e-4f);
    EXPECT_EQ(cut.fixed, 1);
    EXPECT_EQ(cut.invMass, 0.0f);
    EXPECT_FLOAT_EQ(cut.breakImpulse, 70.0f);
}

// Row 2 of the orientation is the box's own z axis. One turnto(vec(1,0,0)) takes it from z to x.
// The same call again adds another quarter turn instead of aiming at x anew, so the axis ends at
// -z.
TEST_F(ScriptTest, TurntoPointsTheBoxAxisAndAccumulates) {
    ASSERT_TRUE(build("addbox(vec(2,1,1), 5, 1, 0); turnto(vec(1,0,0)); addbox(1, 9, 1, 0); turnto(vec(1,0,0));"
                      "turnto(vec(1,0,0))"));
    EXPECT_TRUE(vecNear(row(world.bodies[1].orientation, 2), Vec3{1, 0, 0}, 1e-6f));
    EXPECT_TRUE(vecNear(row(world.bodies[2].orientation, 2), Vec3{0, 0, -1}, 1e-6f));
}

TEST_F(ScriptTest, TurntoTiltsTowardAnUpwardDirection) {
    ASSERT_TRUE(build("addbox(1, 5, 1, 0); turnto(vec(0,1,1))"));
    Vec3 z = row(world.bodies[1].orientation, 2);
    // Half way between forward and up, turned by the rows rotation's sense.
    EXPECT_NEAR(std::fabs(z.y), 0.70710678f, 1e-6f);
    // The direction (0,1,1) has length 1.414, so its parts are 0.7071 once scaled to a unit
    // vector.
    EXPECT_NEAR(z.z, 0.70710678f, 1e-6f);
    EXPECT_NEAR(z.x, 0.0f, 1e-6f);
}

// Six bodies are compared: the ground and five random boxes. The match is exact, since the same
// seed must give the same floats.
TEST_F(ScriptTest, SameGeneratorStateBuildsTheSameBoxes) {
    const char* script = "repeat(5){ addbox(1, random(0) * 20, 1, 0); }";
    seedArenaRandom();
    ASSERT_TRUE(build(script));
    Vec3 first[6];
    for (int i = 0; i < 6; ++i) first[i] = world.bodies[i].position;
    seedArenaRandom();
    ASSERT_TRUE(build(script));
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(vecNear(world.bodies[i].position, first[i])) << i;
    // Boxes within one build must differ, or a generator stuck on one value would pass the
    // comparison above.
    EXPECT_FALSE(first[1].x == first[2].x);
}

TEST_F(ScriptTest, ArenaScriptsLeaveRoomForTheWrestlers) {
    EXPECT_FALSE(build("repeat(600){ addbox(1, 5, 1, 1); }"));
    EXPECT_EQ(reported, tooManyBoxesMessage);
    EXPECT_EQ(world.bodyCount, 0);
    // One less than maxArenaBodies, because the ground uses a slot too.
    ASSERT_TRUE(build("repeat(" + std::to_string(maxArenaBodies - 1) + "){ addbox(1, 5, 1, 1); }"));
    EXPECT_EQ(world.bodyCount, maxArenaBodies);
    EXPECT_LE(world.bodyCount + reservedBodySlots, maxBodies);
}

TEST_F(ScriptTest, ManyCutsOnOneBoxStayBounded) {
    // n climbs to 400 * 0.0157 = 6.28, so the cosine goes through about seven full turns while the
    // y part runs from -3 to 3.3. The changing normals keep offering the clipper new faces, and
    // the vertices must still fit the room the box was given.
    ASSERT_TRUE(build("addbox(5, 5, 1, 0); n = 0; repeat(400){ n = n + 0.0157; cutplane(vec(cos(n*7), n - 3, 1), -4); }"));
    const Body& box = world.bodies[1];
    EXPECT_LE(vertexCount(box), box.vertexRoom);
    EXPECT_TRUE(std::isfinite(box.volume6));
}

}  // namespace

// Each bound on both sides: the script just inside it builds and then steps
// without a NaN, the one just outside fails with its message.
TEST_F(ScriptTest, SceneCommandBoundsKeepThePhysicsFinite) {
    struct Bound {
        const char* inside;
        const char* outside;
        const char* message;
    };
    // 67108864 is 2^26, where floats are 8 apart: 67108870 rounds to 67108872, the first float
    // past the limit. The thin bar has a volume6 of only about 322,000, so it is the extent that
    // is refused and not the volume. A turnto by 10^38 is accepted although its square is beyond
    // the float range.
    const Bound bounds[] = {
        // volume6 = 48·4508³ < 2^42 < 48·4509³; resting on the ground (fixed:
        // loose, a box that large could not lie still)
        {"addbox(4508, vec(0,4498,0), 4, 1)", "addbox(4509, vec(0,4499,0), 4, 0)", boxTooLargeMessage},
        {"addbox(4508, vec(0,4498,0), 4, 1); addbox(1, 9000, 1, 0)", "addbox(4509, vec(0,4499,0), 4, 1)",
         boxTooLargeMessage},
        // volume6 = 48·(6.72e-5)³ just above 2^-36, 48·(6.71e-5)³ just below
        {"addbox(0.0000672, vec(0,-9.99,0), 4, 0)", "addbox(0.0000671, vec(0,-9.99,0), 4, 0)", boxTooSmallMessage},
        {"addbox(vec(67108864,0.01,0.01), vec(0,-9,0), 4, 1)", "addbox(vec(67108870,0.01,0.01), vec(0,-9,0), 4, 0)",
         boxTooLargeMessage},
        {"addbox(1, vec(-67108864,5,0), 4, 0)", "addbox(1, vec(-67108870,5,0), 4, 0)", boxTooFarMessage},
        {"addbox(1, vec(0,5,0), 4, 0); turnto(vec(10^38,1,-10^38))",
         "addbox(1, vec(0,5,0), 4, 0); turnto(vec(0/0,0,0))", badTurnMessage},
        {"addbox(1, vec(0,5,0), 4, 0); cutplane(vec(0,1,0), 0)",
         "addbox(1, vec(0,5,0), 4, 0); cutplane(vec(0,1,0), 0/0)", badCutMessage},
        {"addbox(1, vec(0,5,0), 4, 0); cutplane(vec(0,1,0), 0)",
         "addbox(1, vec(0,5,0), 4, 0); cutplane(vec(1/0,1,0), 0)", badCutMessage},
    };
    for (const Bound& bound : bounds) {
        ASSERT_TRUE(build(bound.inside)) << bound.inside << ": " << reported;
        for (int step = 0; step < 200; ++step) stepWorld(0);
        for (int i = 0; i < world.bodyCount; ++i) {
            const Body& b = world.bodies[i];
            // One NaN or infinity in any term makes the whole sum non-finite, so a single test
            // covers them all.
            EXPECT_TRUE(std::isfinite(b.position.x + b.position.y + b.position.z + b.velocity.x + b.velocity.y +
                                      b.velocity.z + b.orientation.m[0] + b.orientation.m[4] + b.orientation.m[8]))
                << bound.inside << ": body " << i;
        }
        EXPECT_FALSE(build(bound.outside)) << bound.outside;
        EXPECT_EQ(reported, bound.message) << bound.outside;
        // Also holds where the addbox itself was fine and a later turnto or cutplane failed.
        EXPECT_EQ(world.bodyCount, 0) << bound.outside;
    }
}

// The cut leaves a layer about 10^-7 thick, with a volume6 near 2.4 * 10^-12, below the 2^-36 that
// addbox asks for. Here the build still succeeds: the body keeps its slot but is marked removed
// and has no inverse mass.
TEST_F(ScriptTest, ACutThatLeavesASliverRetiresTheBox) {
    ASSERT_TRUE(build("addbox(0.001, vec(0,5,0), 4, 0); cutplane(vec(0,1,0), 0.0009999)"));
    ASSERT_EQ(world.bodyCount, 2);
    EXPECT_EQ(world.bodies[1].removed, 1);
    EXPECT_EQ(world.bodies[1].invMass, 0.0f);
}

namespace {

// A loose box with a face above 680 square units cannot lie still: each
// landing's penetration push sends it higher than it fell, until it breaks
// itself and the ground into loose slabs that fly off for ever. Such boxes
// are refused; fixed ones stand, and no body that large breaks into loose
// pieces.
TEST_F(ScriptTest, LargeBoxesStayWholeAndNothingFliesOff) {
    struct Case {
        const char* name;
        const char* script;
        bool whole;  // nothing shatters: the ground and the box as built
    };
    // A half extent of 13 gives faces of 26 * 26 = 676, just under 680. Boxes centred at 3, 10 and
    // 4498 start with their undersides at -10, the top of the ground. The dropped cubes may
    // shatter, so only the limits on place and speed apply to them.
    const Case cases[] = {
        {"a fixed block of 40 on the ground", "addbox(20, vec(0,10,0), 4, 1)", true},
        {"the largest loose cube on the ground", "addbox(13, vec(0,3,0), 4, 0)", true},
        {"the largest loose cube dropped from 300", "addbox(13, vec(0,300,0), 4, 0)", false},
        {"a loose cube dropped on the largest fixed one", "addbox(4508, vec(0,4498,0), 4, 1); addbox(13, vec(0,9300,0), 4, 0)",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(build(c.script)) << reported;
        int built = world.bodyCount;
        Vec3 start = world.bodies[built - 1].position;
        for (int step = 1; step <= 2000; ++step) stepWorld(step);
        EXPECT_EQ(world.bodies[0].removed, 0) << "the ground broke";
        if (c.whole) {
            EXPECT_EQ(world.bodyCount, built);
            EXPECT_NEAR(world.bodies[built - 1].position.y, start.y, 0.5f);
        }
        // Pieces made by breaking are bodies too, so the count is read after the steps.
        for (int i = 0; i < world.bodyCount; ++i) {
            const Body& b = world.bodies[i];
            for (float x : {b.position.x, b.position.y, b.position.z})
                EXPECT_TRUE(std::fabs(x) < 67108864.0f) << "body " << i << " at " << x;
            EXPECT_LT(lengthSquared(b.velocity), 100.0f) << "body " << i;
        }
    }
    // The last script shows that the face limit must be checked after the cuts: the cube alone
    // passes with 676, but its diagonal face measures 26 * 36.8, about 956.
    const char* const refused[] = {
        "addbox(20, vec(0,10,0), 4, 0)",
        "addbox(4508, vec(0,4498,0), 4, 0)",
        "addbox(vec(100,0.5,100), vec(0,-9,0), 4, 0)",
        "addbox(13, vec(0,3,0), 4, 0); cutplane(vec(1,1,0), 0)",  // the cut face is 26 x 36.8
    };
    for (const char* script : refused) {
        EXPECT_FALSE(build(script)) << script;
        EXPECT_EQ(reported, looseBoxTooLargeMessage) << script;
    }
}

}  // namespace
