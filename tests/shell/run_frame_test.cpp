/*
 * Runs single ticks with recording steps in place of the real ones, and checks the order of the
 * steps, the frame count, the rounding mode and when the arena changes. The steps append their
 * names to one string and hand back stillness counts set by the tests; the fixture resets this
 * shared state before each of its tests. The arena rule is also checked alone, as a table.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <string>

#include "shell/game_state.h"
#include "shell/run_frame.h"

namespace {

std::string calls;
int stillFrames[2];

TickSteps recordingSteps() {
    return TickSteps{
        [](BoutPhase) { calls += "camera "; },
        [](int) { calls += "texts "; },
        [] { calls += "world "; },
        [] { calls += "overlay "; },
        [] {
            // With the count cleared here, a test can see that nothing adds to it later in the
            // same tick.
            calls += "nextBout ";
            boutFrames = 0;
        },
        [] { calls += "render "; },
        [](int i) { return stillFrames[i]; },
    };
}

class RunFrame : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        stillFrames[0] = stillFrames[1] = 0;
        boutFrames = 0;
        GameState = BoutPhase::Ceremony;
        // runFrameWith leaves the mode at FE_DOWNWARD, which would leak into later tests unless
        // TearDown put this one back.
        savedRounding = std::fegetround();
    }
    void TearDown() override {
        std::fesetround(savedRounding);
        boutFrames = 0;
        GameState = BoutPhase::Ceremony;
    }
    int savedRounding = FE_TONEAREST;
};

}  // namespace

TEST_F(RunFrame, RunsTheStepsInOrderAndStopsEarlyWhenNotRendering) {
    TickSteps steps = recordingSteps();
    std::fesetround(FE_TONEAREST);
    runFrameWith(steps, false);
    EXPECT_EQ(calls, "camera texts world ");
    EXPECT_EQ(boutFrames, 1);
    EXPECT_EQ(std::fegetround(), FE_DOWNWARD);
    calls.clear();
    // Without this, the mode left by the first call would satisfy the last check.
    std::fesetround(FE_TONEAREST);
    runFrameWith(steps, true);
    EXPECT_EQ(calls, "camera texts world overlay render ");
    EXPECT_EQ(boutFrames, 2);
    EXPECT_EQ(std::fegetround(), FE_DOWNWARD);
}

TEST_F(RunFrame, BoutTimeLimitChangesTheArenaOnlyAfter14400AndOnlyOnRenderedTicks) {
    TickSteps steps = recordingSteps();
    boutFrames = 14399;
    runFrameWith(steps, true);  // 14400: not yet
    EXPECT_EQ(calls.find("nextBout"), std::string::npos);
    EXPECT_EQ(boutFrames, 14400);
    // The unrendered tick still counts, so the change is put off, not lost: 14402 is past the
    // limit too.
    runFrameWith(steps, false);  // 14401, but unrendered
    EXPECT_EQ(calls.find("nextBout"), std::string::npos);
    runFrameWith(steps, true);  // 14402 on the next rendered tick
    EXPECT_NE(calls.find("overlay nextBout render"), std::string::npos);
    EXPECT_EQ(boutFrames, 0);
}

TEST_F(RunFrame, StillWrestlersChangeTheArenaOnlyAfterTheBoutStarted) {
    TickSteps steps = recordingSteps();
    // Both counts are one past 120, while boutFrames reaches only 2, so the time limit cannot
    // cause the change.
    stillFrames[0] = stillFrames[1] = 121;
    GameState = BoutPhase::Ceremony;
    runFrameWith(steps, true);
    EXPECT_EQ(calls.find("nextBout"), std::string::npos);
    GameState = BoutPhase::Decided;
    runFrameWith(steps, true);
    EXPECT_NE(calls.find("nextBout"), std::string::npos);
}

TEST(ArenaChangeRule, Table) {
    struct Case {
        int frames, still0, still1, state;
        bool due;
    };
    // Time alone is enough from frame 14401, even in state 0. At 500 frames only stillness can
    // decide: both counts must exceed 120 and the state must not be 0.
    const Case cases[] = {
        {14400, 0, 0, 0, false}, {14401, 0, 0, 0, true},    {14401, 0, 0, 1, true},
        {500, 121, 121, 0, false}, {500, 121, 121, 1, true}, {500, 121, 121, 2, true},
        {500, 120, 121, 2, false}, {500, 121, 120, 1, false}, {500, 0, 0, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(arenaChangeDue(c.frames, c.still0, c.still1, static_cast<BoutPhase>(c.state)), c.due)
            << c.frames << " " << c.still0 << " " << c.still1 << " " << c.state;
}
