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

constexpr int flowTicks = 1500;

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
    uint64_t digest;
    int knockdowns;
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
    for (int t = 0; t < flowTicks; ++t) {
        boutFrames += 1;
        stepBout();
    }
    std::fesetround(mode);
    return FlowResult{worldDigest(), boutRecord.knockdowns[0] + boutRecord.knockdowns[1]};
}

}  // namespace

TEST(FlowDigest, SeededBoutGivesTheSameBodiesInEveryBuild) {
    FlowResult first = runFlow();
    FlowResult second = runFlow();
    EXPECT_EQ(first.digest, second.digest);
    ASSERT_EQ(wrestlerCount, 2);
    // The run must reach the fight and a fall, so the controller's falling
    // and getting-up code is part of what the digest covers.
    EXPECT_GE(first.knockdowns, 1);
    EXPECT_EQ(first.digest, 0x8b4e22af52671101ull) << std::hex << first.digest;
}
