/*
 * Drives a wrestler through falling and getting up by calling the knock-down test and the single
 * gait steps directly, without running the physics. A test builds a sensed frame with frameFor,
 * usually overrides the support point k.S or the body state, makes the call, and reads the result
 * from gait, stepTimer and boutRecord. The moves covered lead from standing to limp, from limp to
 * lying, from lying to rolling or standing, and back to limp when getting up or rolling over
 * fails.
 */
#include "figure_fixture.h"
#include "physics/mat3.h"
#include "wrestler/falling.h"

class FallingTest : public FigureTest {
protected:
    // Velocities are cleared before frameFor, so the frame is sensed from a figure at rest. The
    // support point then goes 13 straight below k.c.
    ControlFrame lyingFrame(int timer) {
        Wrestler& w = w0();
        w.gait = gaitLying;
        w.stepTimer = timer;
        for (Body* b : w.parts) b->velocity = Vec3{0, 0, 0};
        ControlFrame k = frameFor(w);
        k.S = k.c;
        k.S.y -= 13.0f;
        return k;
    }
    // Turns the pelvis so that its x axis points up: lying on a side.
    void lieOnSide() {
        Mat3& o = w0().parts[partPelvis]->orientation;
        // Starting from identity makes the result independent of how the pelvis was turned before.
        o = identity();
        rotateRowsZ(o, 1.5707964f);
    }
};

TEST_F(FallingTest, LowHeadKnocksDownAndAStandingWinnerNods) {
    GameState = BoutPhase::Decided;
    w1().ceremony = Ceremony::AfterBout;
    w1().balanceError = Vec3{0.5f, 0.0f, 0.5f};
    // SetUp does not assign this global itself, so the count has to start from a known zero here.
    boutRecord = BoutRecord{-1, {0, 0}, {0, 0}};
    ControlFrame k = frameFor(w0());
    k.S = Vec3{0.0f, 20.0f, 0.0f};  // head (27.6) less than 9.3 above the support
    knockDownTest(k);
    EXPECT_EQ(w0().gait, gaitLimp);
    EXPECT_EQ(boutRecord.knockdowns[0], 1);
    EXPECT_EQ(w1().ceremony, Ceremony::Nod);
    // Already down: no second knock-down.
    knockDownTest(k);
    EXPECT_EQ(boutRecord.knockdowns[0], 1);
}

TEST_F(FallingTest, KnockedDownOnceTheHeadIsLessThanNinePointThreeAboveTheSupport) {
    struct Case {
        float headAbove;
        bool down;
    };
    // The middle rows bracket the limit of 9.3 closely, at 9.25 and 9.35.
    const Case cases[] = {{9.0f, true}, {9.25f, true}, {9.35f, false}, {9.6f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headAbove);
        // An earlier case may have left the figure limp, and a figure already down is not knocked
        // down again.
        w0().gait = gaitStanding;
        ControlFrame k = frameFor(w0());
        k.S = w0().parts[partHead]->position;
        k.S.y -= c.headAbove;
        knockDownTest(k);
        EXPECT_EQ(w0().gait, c.down ? gaitLimp : gaitStanding);
    }
}

TEST_F(FallingTest, NoNodUnlessTheOtherStandsQuietlyAfterTheBout) {
    struct Case {
        int state, ceremony;
        float balance;
    };
    // Each row spoils one condition for the nod: the phase, the other's ceremony, or its balance
    // with an error of 1.5. The knock-down itself must still happen.
    const Case cases[] = {{1, 5, 0.0f}, {2, 0, 0.0f}, {2, 5, 1.5f}};
    for (Case c : cases) {
        w0().gait = gaitStanding;
        GameState = static_cast<BoutPhase>(c.state);
        w1().ceremony = static_cast<Ceremony>(c.ceremony);
        w1().balanceError = Vec3{c.balance, 0.0f, 0.0f};
        ControlFrame k = frameFor(w0());
        k.S = Vec3{0.0f, 20.0f, 0.0f};
        knockDownTest(k);
        EXPECT_EQ(w0().gait, gaitLimp);
        EXPECT_EQ(w1().ceremony, static_cast<Ceremony>(c.ceremony));
    }
}

TEST_F(FallingTest, FallenOffTheWorldCountsAsStillAndFarBelowSwims) {
    for (Body* b : w0().parts) b->position.y -= 500.0f;
    ControlFrame k = frameFor(w0());
    EXPECT_EQ(w0().stillFrames, 99999);
    // Sensing again must leave the value at 99999 rather than count on from it.
    frameFor(w0());
    EXPECT_EQ(w0().stillFrames, 99999);
    for (Body* b : w0().parts) b->position.y -= 1600.0f;
    // The head is 20 above the support, well over 9.3, so the change of gait comes from the depth
    // and not from a low head.
    k.S = add(w0().parts[partHead]->position, Vec3{0.0f, -20.0f, 0.0f});
    knockDownTest(k);
    EXPECT_EQ(w0().gait, gaitSwimming);
}

TEST_F(FallingTest, LimpFigureGoesSlackThenLiesDownOnceAtRest) {
    Wrestler& w = w0();
    w.gait = gaitLimp;
    w.stepTimer = 5;
    ControlFrame k = frameFor(w);  // the pelvis still moves: not at rest
    gaitLimpStep(k);
    EXPECT_EQ(w.gait, gaitLimp);
    EXPECT_EQ(w.stepTimer, 6);
    for (const JointTarget& t : w.pose) EXPECT_EQ(t.strength, 0.0f);
    for (Body* b : w.parts) b->velocity = Vec3{0, 0, 0};
    // The frame is the same as before, so the step has to notice the rest from the bodies
    // themselves.
    gaitLimpStep(k);
    EXPECT_EQ(w.gait, gaitLying);
    EXPECT_EQ(w.stepTimer, 1);
}

TEST_F(FallingTest, GettingUpWithTheHeadLowFallsBackToLimp) {
    struct Case {
        float headAboveSupport;
        int gait;
        int getups;
    };
    for (Case c : {Case{9.0f, gaitLimp, 0}, Case{14.0f, gaitStanding, 1}}) {
        boutRecord = BoutRecord{-1, {0, 0}, {0, 0}};
        ControlFrame k = lyingFrame(350);
        lieOnSide();  // on a side past step 300: the sequence ends
        w0().parts[partHead]->position.y = k.S.y + c.headAboveSupport;
        // Nonzero start values, so that the zeros expected below prove a reset in both outcomes.
        w0().balanceRamp = 0.7f;
        w0().pitch = 0.2f;
        gaitLyingStep(k);
        EXPECT_EQ(w0().gait, c.gait);
        EXPECT_EQ(w0().balanceRamp, 0.0f);
        EXPECT_EQ(w0().pitch, 0.0f);
        EXPECT_EQ(w0().stepTimer, 1);
        EXPECT_FLOAT_EQ(w0().footTarget[0].x, 0.3f);
        EXPECT_EQ(boutRecord.getups[0], c.getups);
    }
}

TEST_F(FallingTest, LyingOnTheBackRollsOverAtStepHundred) {
    ControlFrame k = lyingFrame(100);
    // Face up: the pelvis z axis points up.
    rotateRowsX(w0().parts[partPelvis]->orientation, -1.5707964f);
    ASSERT_GT(transposeTimes(w0().parts[partPelvis]->orientation, Vec3{0, 0, 1}).y, 0.5f);
    // The side is 0 or 1, and starting a roll switches it to the other one.
    int side = w0().rollSide;
    gaitLyingStep(k);
    EXPECT_EQ(w0().gait, gaitRolling);
    EXPECT_EQ(w0().rollSide, 1 - side);
    EXPECT_EQ(w0().stepTimer, 1);
}

TEST_F(FallingTest, BalancedOverTheFeetJumpsToTheFinalPhaseWhichNeverFallsBack) {
    ControlFrame k = lyingFrame(400);
    w0().recoveryPhase = 2.5f;
    w0().kneeBend = 2.5f;
    k.S = add(k.c, Vec3{0.0f, -5.0f, 0.0f});  // straight above the support
    // Marks every part as touching the ground on the current step.
    for (Body* b : w0().parts) b->groundStep = boutFrames;
    gaitLyingStep(k);
    // The timer leaves 400 for 20000 and is counted once in the same call. The next call only
    // counts on, although the balanced frame is unchanged.
    EXPECT_EQ(w0().stepTimer, 20001);
    EXPECT_EQ(w0().gait, gaitLying);
    gaitLyingStep(k);
    EXPECT_EQ(w0().stepTimer, 20002);
    // Between 10001 and 19999 the final ramp stays at zero: the hips do not move.
    w0().stepTimer = 15000;
    w0().recoveryPhase = 2.0f;
    k.S = add(k.c, Vec3{3.0f, -5.0f, 0.0f});  // leaning: no jump
    gaitLyingStep(k);
    EXPECT_EQ(w0().recoveryPhase, 2.0f);
}

TEST_F(FallingTest, StillFigureRollingOverGivesUpWithinSixHundredSteps) {
    Wrestler& w = w0();
    w.gait = gaitRolling;
    w.stepTimer = 101;
    for (Body* b : w.parts) b->velocity = Vec3{0, 0, 0};
    ControlFrame k = frameFor(w);
    gaitRollingStep(k);
    EXPECT_EQ(w.stepTimer, 112);  // 11 per step while still
    int steps = 1;
    // The cap of 1000 ends the loop even if the roll never gives up. With a limit of 600, as the
    // test's name has it, 11 per step takes the timer from 101 to 607 in 46 steps, within the 50
    // allowed.
    while (w.gait == gaitRolling && steps < 1000) {
        gaitRollingStep(k);
        ++steps;
    }
    EXPECT_EQ(w.gait, gaitLimp);
    EXPECT_LE(steps, 50);
}
