#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

#include "physics/body.h"
#include "physics/ranmar.h"
#include "physics/world.h"
#include "shell/bout.h"
#include "shell/bout_step.h"
#include "shell/game_state.h"
#include "wrestler/wrestler.h"

// A whole bout from set-up, as the game thread runs it: both figures stand
// through the ceremony, put their hands down, fight, and one loses.

namespace {

void gameTick() {
    boutFrames += 1;
    stepBout();
}

// Head height above the lower foot, the lower of the two figures'.
float lowestHead() {
    float y = 1e9f;
    for (int i = 0; i < wrestlerCount; ++i) {
        const Wrestler& w = wrestlers[i];
        float foot = std::fmin(w.parts[partRightFoot]->position.y, w.parts[partLeftFoot]->position.y);
        y = std::fmin(y, w.parts[partHead]->position.y - foot);
    }
    return y;
}

bool figuresFinite() {
    for (int i = 0; i < wrestlerCount; ++i) {
        for (const Body* b : wrestlers[i].parts) {
            if (!std::isfinite(b->position.x + b->position.y + b->position.z)) return false;
        }
    }
    return true;
}

}  // namespace

TEST(BoutFlow, FiguresStandThroughTheCeremonyThenFightToADecision) {
    std::fesetround(FE_DOWNWARD);
    reserveScratchBodies();
    gameOver = 0;
    score[0] = score[1] = 0;
    seedSessionRandomFromClock(1);
    resetBoutClock();
    startNextBout();
    ASSERT_EQ(wrestlerCount, 2);

    int startTick = -1;
    float headDuringCeremony = 1e9f;
    for (int t = 1; t <= 900 && startTick < 0; ++t) {
        gameTick();
        if (t > 60) headDuringCeremony = std::fmin(headDuringCeremony, lowestHead());
        if (GameState == BoutPhase::Fighting) startTick = t;
    }
    EXPECT_GE(startTick, 400);
    EXPECT_LE(startTick, 750);
    EXPECT_EQ(boutRecord.knockdowns[0] + boutRecord.knockdowns[1], 0);
    // Even crouched with the fists down the head stays well up (the sole
    // lies 0.7 below a foot's centre; a knock-down needs the head 9.3 above it).
    EXPECT_GT(headDuringCeremony, 8.6f);

    int decidedTick = -1;
    for (int t = 0; t < 3000 && decidedTick < 0; ++t) {
        gameTick();
        if (GameState == BoutPhase::Decided) decidedTick = t;
    }
    EXPECT_GE(decidedTick, 50);  // nothing is lost in the first 50 steps
    EXPECT_EQ(score[0] + score[1], 1);
    EXPECT_GE(boutRecord.loserPart, 0);
    EXPECT_GE(boutRecord.knockdowns[0] + boutRecord.knockdowns[1], 1);
    EXPECT_TRUE(figuresFinite());
    std::fesetround(FE_TONEAREST);
}
