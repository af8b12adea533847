#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "arena/arena_mod.h"
#include "physics/joint.h"
#include "physics/ranmar.h"
#include "physics/world.h"
#include "shell/bout.h"
#include "shell/bout_frame.h"
#include "shell/game_state.h"
#include "wrestler/wrestler.h"

// The set-up of a bout: a fresh ring with the score stacks, two wrestlers
// in their waiting ceremony, the bout clock at zero, the arena generator
// re-seeded; the last bout's start step survives.
TEST(BoutSetUp, BuildsRingStacksAndWrestlersAndKeepsTheLastStart) {
    reserveScratchBodies();
    seedSessionRandomFromClock(99);
    gameOver = 0;
    score[0] = 2;
    score[1] = 1;
    GameState = BoutPhase::Decided;
    boutFrames = 5000;
    boutStartFrame = 1234;
    startNextBout();
    EXPECT_EQ(GameState, BoutPhase::Ceremony);
    EXPECT_EQ(boutFrames, 0);
    EXPECT_EQ(currentFrameLighting().fadeColour, 0u) << "the set-up tick is drawn black";
    EXPECT_EQ(boutStartFrame, 1234);
    EXPECT_EQ(score[0], 2);
    // Ring (57 bodies), three score cubes, two figures of 15.
    EXPECT_EQ(world.bodyCount, 57 + 3 + 30);
    EXPECT_EQ(world.jointCount, 28);
    ASSERT_EQ(wrestlerCount, 2);
    EXPECT_EQ(wrestlers[0].parts[0], &world.bodies[60]);
    EXPECT_EQ(wrestlers[1].parts[0], &world.bodies[75]);
    EXPECT_EQ(wrestlers[0].ceremony, Ceremony::Wait);
    EXPECT_EQ(wrestlers[1].ceremony, Ceremony::Wait);
    // The figure's own parts are linked so they never collide.
    EXPECT_NE(wrestlers[0].parts[partChest]->jointLinks, nullptr);
    // The three cubes drew three values from the freshly seeded generator.
    Ranmar expected;
    expected.seed(arenaSeedIJ, arenaSeedKL);
    for (int i = 0; i < 3; ++i) expected.next();
    EXPECT_EQ(arenaRandom.next(), expected.next());

    // After a decided game the set-up clears the scores, but only once the
    // ring is built: the stacks of the finished game still stand.
    gameOver = 1;
    startNextBout();
    EXPECT_EQ(score[0] + score[1], 0);
    EXPECT_EQ(world.bodyCount, 57 + 3 + 30);
    startNextBout();
    EXPECT_EQ(world.bodyCount, 57 + 30);
}

// A mod's arena starts the bout's bookkeeping afresh, the start step
// included; the record of the last bout goes with every set-up.
TEST(BoutSetUp, AModArenaAlsoResetsTheStartAndTheAfterBoutCount) {
    reserveScratchBodies();
    seedSessionRandomFromClock(99);
    std::string path = ::testing::TempDir() + "bout_setup_mod.kvd";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("addbox(1, 5, 1, 0);", f);
    std::fclose(f);
    ASSERT_TRUE(loadArenaMod(path.c_str()));
    GameState = BoutPhase::Decided;
    boutFrames = 5000;
    boutStartFrame = 1234;
    afterBoutCount = 77;
    boutRecord = BoutRecord{5, {1, 2}, {1, 1}};
    startNextBout();
    forgetArenaMod();
    EXPECT_EQ(GameState, BoutPhase::Ceremony);
    EXPECT_EQ(boutFrames, 0);
    EXPECT_EQ(boutStartFrame, 0);
    EXPECT_EQ(afterBoutCount, 0);
    EXPECT_EQ(boutRecord.loserPart, -1);
    EXPECT_EQ(boutRecord.knockdowns[0] + boutRecord.knockdowns[1] + boutRecord.getups[0] + boutRecord.getups[1], 0);
    // Ground, the script's box, two figures of 15.
    EXPECT_EQ(world.bodyCount, 2 + 30);
}
