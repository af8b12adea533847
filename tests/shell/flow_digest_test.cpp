// The game flow from a fixed seed, with the wrestlers' controller and
// muscles driving the figures, must give the same bodies in every build:
// optimised, sanitized or not. Each build compares with the one golden
// digest below, so a build whose compiler changes the arithmetic (a
// rounding to float dropped by the vectoriser, a product fused) fails here
// rather than playing different bouts.
//
// Update the digest only together with a change meant to alter the motion,
// and say so in the commit.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>

#include "common/fnv_digest.h"
#include "physics/body.h"
#include "physics/joint.h"
#include "physics/ranmar.h"
#include "physics/world.h"
#include "shell/bout.h"
#include "shell/bout_step.h"
#include "shell/game_state.h"
#include "wrestler/wrestler.h"

namespace {

// The bout is decided at tick 843 of this seed; by the first digest the
// loser has fallen and got up again, and the next 500 ticks are all after
// the bout, with the wider stepping radius and the closing ceremony.
constexpr int flowTicks = 1500;
constexpr int afterBoutTicks = 500;

uint64_t worldDigest() {
    FnvDigest h;
    auto mix = [&h](const void* data, size_t size) { h.mix(data, size); };
    mix(&world.bodyCount, sizeof world.bodyCount);
    for (int i = 0; i < world.bodyCount; ++i) {
        const Body& b = world.bodies[i];
        mix(&b.position, sizeof b.position);
        mix(&b.velocity, sizeof b.velocity);
        mix(&b.angularVelocity, sizeof b.angularVelocity);
        mix(&b.orientation, sizeof b.orientation);
        mix(&b.removed, 1);
    }
    mix(&GameState, sizeof GameState);
    mix(score, sizeof score);
    return h.value;
}

struct FlowResult {
    uint64_t digest, afterBoutDigest;
    int knockdowns;
    BoutPhase stateAtDigest;
    int scoreAtDigest[2];
    int loserPart;
    int stepsAfterBout;  // balance or stance steps begun while the bout was over
};

FlowResult runFlow() {
    reserveScratchBodies();
    clearBodies();
    for (Joint& j : world.joints) j = Joint{};
    world.jointCount = 0;
    boutFrames = 0;
    gameOver = 0;
    score[0] = score[1] = 0;
    int mode = std::fegetround();
    std::fesetround(FE_DOWNWARD);  // the saver's mode
    seedSessionRandomFromClock(1);
    startNextBout();
    FlowResult r{};
    for (int t = 0; t < flowTicks + afterBoutTicks; ++t) {
        boutFrames += 1;
        stepBout();
        if (t + 1 == flowTicks) {
            r.digest = worldDigest();
            r.stateAtDigest = GameState;
            r.scoreAtDigest[0] = score[0];
            r.scoreAtDigest[1] = score[1];
            r.knockdowns = boutRecord.knockdowns[0] + boutRecord.knockdowns[1];
            r.loserPart = boutRecord.loserPart;
        }
        for (int i = 0; i < wrestlerCount; ++i)
            if (GameState == BoutPhase::Decided && wrestlers[i].gait == gaitUnload && wrestlers[i].stepTimer == 0) r.stepsAfterBout += 1;
    }
    r.afterBoutDigest = worldDigest();
    std::fesetround(mode);
    return r;
}

}  // namespace

TEST(FlowDigest, SeededBoutGivesTheSameBodiesInEveryBuild) {
    FlowResult first = runFlow();
    FlowResult second = runFlow();
    EXPECT_EQ(first.digest, second.digest);
    EXPECT_EQ(first.afterBoutDigest, second.afterBoutDigest);
    ASSERT_EQ(wrestlerCount, 2);
    // The run must reach the fight, a fall and the bout's end, so the
    // controller's falling, getting-up and after-bout code is part of what
    // the digests cover.
    EXPECT_GE(first.knockdowns, 1);
    EXPECT_EQ(first.stateAtDigest, BoutPhase::Decided) << "the bout must be decided";
    EXPECT_EQ(first.scoreAtDigest[0] + first.scoreAtDigest[1], 1);
    EXPECT_GE(first.loserPart, 0);
    EXPECT_GE(first.stepsAfterBout, 1) << "stepping must run after the bout";
    EXPECT_EQ(first.digest, 0x8b4e22af52671101ull) << std::hex << first.digest;
    EXPECT_EQ(first.afterBoutDigest, 0x9ceed491683c1382ull) << std::hex << first.afterBoutDigest;
}
