// Checking an arena text beside a world in use: the result is the build's,
// and the world in use comes back byte for byte.
#include <cstring>
#include <memory>

#include "arena/arena_check.h"
#include "arena/scene_commands.h"
#include "physics/ranmar.h"
#include "script_fixture.h"

namespace {

class ArenaCheckTest : public ScriptTest {
protected:
    // A world in use: the ring, a loose box that has fallen onto it (with
    // contacts and impact records of its own), a joint, another generator
    // state and shadow length than a script build leaves.
    void SetUp() override {
        ScriptTest::SetUp();
        buildDefaultRing(0);
        Body* box = createBox(1.0f, -1.0f, 1.0f, 0.0f, 7.0f, 0.0f, 4, 0.0625f);
        world.joints[0].body0 = box;
        world.joints[0].body1 = &world.bodies[1];
        world.jointCount = 1;
        for (int step = 1; step <= 30; ++step) stepWorld(step);
        arenaRandom.seed(11, 22);
        arenaRandom.next();
        shadowLength = ringShadowLength;
        before = std::make_unique<World>();
        std::memcpy(static_cast<void*>(before.get()), &world, sizeof(World));
        randomBefore = arenaRandom;
    }

    void expectWorldUntouched() {
        EXPECT_EQ(std::memcmp(&world, before.get(), sizeof(World)), 0) << "the world in use changed";
        EXPECT_EQ(shadowLength, ringShadowLength);
        EXPECT_EQ(arenaRandom.next(), randomBefore.next());
        EXPECT_EQ(scriptErrorReporter, keepMessage);
        EXPECT_EQ(reportCount, 0) << "the check reported through the build's reporter";
    }

    std::unique_ptr<World> before;
    Ranmar randomBefore;
};

TEST_F(ArenaCheckTest, AGoodTextCountsItsBoxesAndLeavesTheWorldInUse) {
    ASSERT_GT(world.contactCount, 0);
    // Random draws from the bout's own start: the same boxes every check.
    ArenaCheck check = checkArenaText("addbox(1,vec(0,5,0),4,1); repeat(3){ addbox(1, random(0) * 20, 5, 0); cutplane(vec(0,1,0),0); }");
    EXPECT_TRUE(check.ok) << check.error;
    EXPECT_EQ(check.boxes, 4);
    EXPECT_EQ(check.line, 0);
    expectWorldUntouched();
}

TEST_F(ArenaCheckTest, AFailingTextGivesTheMessageAndItsPlace) {
    ArenaCheck check = checkArenaText("addbox(1,vec(0,5,0),4,1);\nx = (1;");
    EXPECT_FALSE(check.ok);
    EXPECT_EQ(check.error, "Expected )");
    EXPECT_EQ(check.line, 2);
    EXPECT_EQ(check.column, 7);
    EXPECT_EQ(check.boxes, 0);
    expectWorldUntouched();
    // One check after another, and the world in use still steps.
    EXPECT_EQ(checkArenaText("n=0; repeat(500){ addbox(1, vec(0,3*n,0), 4, 1); n = n + 1; }").error, tooManyBoxesMessage);
    expectWorldUntouched();
    stepWorld(31);
    EXPECT_EQ(world.bodyCount, before->bodyCount);
}

}  // namespace
