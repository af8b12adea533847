/*
 * Tests the rules that start and decide a bout, and the cube thrown at its end. Mostly nothing is
 * simulated: a test writes step numbers into the contact fields of the bodies, and the rules
 * compare them with boutFrames to tell how old a contact is. Phase, clock and score are globals,
 * so each case sets the phase and clock again before it calls a rule. Only the cube's flight is
 * really stepped.
 */
#include "physics/mat3.h"
#include "wrestler/figure_fixture.h"

namespace {

// Stamps the current step, so boutFrames has to be set before this is called.
void touchGround(Body& b) {
    b.groundStep = boutFrames;
    b.touchStep = boutFrames;
}

}  // namespace

class BoutRulesTest : public FigureTest {
protected:
    // A bout that started at step 100, now at `now`, with nothing touching.
    void boutUnderWay(int now) {
        // Resets the phase, the clock, the contacts and the ceremonies, but neither the score nor
        // the world's bodies. Callers that need another phase must set it afterwards.
        GameState = BoutPhase::Fighting;
        boutStartFrame = 100;
        boutFrames = now;
        for (Wrestler* w : {&w0(), &w1()}) {
            // Far enough back that, at every clock value used here, the contact is more than 1000
            // steps old and outside any window tested.
            for (Body* b : w->parts) b->groundStep = b->outsideStep = b->touchStep = -1000;
        }
        w0().ceremony = w1().ceremony = Ceremony::Free;
    }
};

TEST_F(BoutRulesTest, OnlyForbiddenContactsAfterTheFirstFiftyStepsLose) {
    struct Case {
        int now;
        int part;
        bool outside;
        bool loses;
    };
    const Case cases[] = {
        {150, partPelvis, false, false},    // 50 steps after the start: still protected
        {151, partPelvis, false, true},
        {151, partRightThigh, false, true},
        {151, partLeftHand, false, true},
        {151, partHead, false, true},
        {151, partRightFoot, false, false},  // feet and shins may touch inside the ring
        {151, partLeftShin, false, false},
        {151, partRightShin, false, false},
        {151, partLeftFoot, true, true},     // nothing may touch outside
        {140, partLeftFoot, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.now << " part " << c.part);
        boutUnderWay(c.now);
        // Each losing case scores a point, and boutUnderWay does not clear it.
        score[0] = score[1] = 0;
        Body& b = *w0().parts[c.part];
        touchGround(b);
        // The outside mark is one step older than the touch and must still count as outside.
        if (c.outside) b.outsideStep = boutFrames - 1;
        boutLossTest(w0(), w1());
        EXPECT_EQ(GameState, c.loses ? BoutPhase::Decided : BoutPhase::Fighting);
        EXPECT_EQ(score[1], c.loses ? 1 : 0);
        EXPECT_EQ(score[0], 0);
    }
}

TEST_F(BoutRulesTest, ALossScoresForTheOtherAndThrowsItsCube) {
    boutUnderWay(400);
    // A non-zero value, so that the reset to 0 by the loss can be seen.
    afterBoutCount = 77;
    score[0] = 2;
    score[1] = 4;
    int bodiesBefore = world.bodyCount;
    Body& hand = *w1().parts[partRightHand];
    touchGround(hand);
    // The first figure is the one tested for losing and the second gets the point: w1 loses here,
    // so score[0] goes from 2 to 3 and score[1] stays at 4.
    boutLossTest(w1(), w0());
    EXPECT_EQ(GameState, BoutPhase::Decided);
    EXPECT_EQ(afterBoutCount, 0);
    EXPECT_EQ(score[0], 3);
    EXPECT_EQ(score[1], 4);
    EXPECT_EQ(lastWinner, 0);
    EXPECT_EQ(boutRecord.loserPart, partRightHand);
    EXPECT_EQ(w0().ceremony, Ceremony::AfterBout);
    EXPECT_EQ(w1().ceremony, Ceremony::AfterBout);
    ASSERT_EQ(world.bodyCount, bodiesBefore + 1);
    const Body& cube = world.bodies[world.bodyCount - 1];
    EXPECT_EQ(cube.material, 2);
    // The cube aims at the part that touched: it starts at x = -30 and covers the distance to the
    // hand in 50 steps.
    EXPECT_NEAR(cube.velocity.x, (hand.position.x + 30.0f) / 50.0f, 1e-5f);

    // A second losing part in the same step finds the bout already decided.
    touchGround(*w1().parts[partHead]);
    boutLossTest(w1(), w0());
    EXPECT_EQ(score[0], 3);
    EXPECT_EQ(world.bodyCount, bodiesBefore + 1);
}

TEST_F(BoutRulesTest, LossesOutsideABoutChangeNothing) {
    for (BoutPhase state : {BoutPhase::Ceremony, BoutPhase::Decided}) {
        boutUnderWay(400);
        GameState = state;
        // At step 400 this contact would lose a running bout, so only the phase can hold the loss
        // back.
        touchGround(*w0().parts[partChest]);
        int bodies = world.bodyCount;
        boutLossTest(w0(), w1());
        EXPECT_EQ(GameState, state);
        EXPECT_EQ(score[0] + score[1], 0);
        EXPECT_EQ(world.bodyCount, bodies);
        EXPECT_EQ(w0().ceremony, Ceremony::Free);
    }
}

TEST_F(BoutRulesTest, StartNeedsAHandOfEachDownWithinTwentySteps) {
    struct Case {
        int ownRightTouch, ownLeftGround, otherRightGround, otherLeftGround;
        bool starts;
    };
    // Steps since the contact (1000 = never); the window is the last 19 steps.
    const Case cases[] = {
        {0, 1000, 0, 1000, true},   {1000, 5, 1000, 5, true},  {19, 1000, 19, 1000, true},
        {20, 1000, 0, 1000, false}, {0, 1000, 1000, 1000, false}, {1000, 1000, 0, 0, false},
    };
    for (const Case& c : cases) {
        boutUnderWay(700);
        GameState = BoutPhase::Ceremony;
        // A marker that differs from the clock: it must survive when the bout does not start and
        // become 700 when it does.
        boutStartFrame = 3;
        // Ages are turned into step numbers: 5 gives step 695, and 1000 gives -300, long outside
        // the window. The first figure's right hand is stamped as touching anything, the other
        // three hands as touching the ground.
        w0().parts[partRightHand]->touchStep = boutFrames - c.ownRightTouch;
        w0().parts[partLeftHand]->groundStep = boutFrames - c.ownLeftGround;
        w1().parts[partRightHand]->groundStep = boutFrames - c.otherRightGround;
        w1().parts[partLeftHand]->groundStep = boutFrames - c.otherLeftGround;
        boutStartTest(w0(), w1());
        EXPECT_EQ(GameState, c.starts ? BoutPhase::Fighting : BoutPhase::Ceremony);
        EXPECT_EQ(boutStartFrame, c.starts ? 700 : 3);
    }
    // The opponent's right hand counts only on the ground, not on anything.
    boutUnderWay(700);
    GameState = BoutPhase::Ceremony;
    w0().parts[partRightHand]->touchStep = boutFrames;
    w1().parts[partRightHand]->touchStep = boutFrames;
    boutStartTest(w0(), w1());
    EXPECT_EQ(GameState, BoutPhase::Ceremony);
}

TEST_F(BoutRulesTest, ThrownCubeCarriesTheWinnersMaterialAndAims) {
    Vec3 from{-30.0f, 16.0f, -15.0f};
    Vec3 to{4.0f, 6.0f, 2.0f};
    Body* cube = throwCube(from, to, 50, 3);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->material, 3);
    EXPECT_NEAR(cube->mass, 3.0f * 48.0f * 1.2f * 1.2f * 1.2f, 1e-2f);
    EXPECT_EQ(cube->impactSound, EffectSound::Cube);
    EXPECT_FLOAT_EQ(cube->impactGain, 0.01f);
    EXPECT_FLOAT_EQ(cube->angularVelocity.x, 0.1f);
    EXPECT_NEAR(cube->velocity.x, 34.0f / 50.0f, 1e-6f);
    EXPECT_NEAR(cube->velocity.z, 17.0f / 50.0f, 1e-6f);
    // Drop over time plus half the gravity gained in 50 steps: (6 - 16) / 50 + 0.245 = 0.045
    // upward per step.
    EXPECT_NEAR(cube->velocity.y, -10.0f / 50.0f + 0.5f * 0.0098f * 50.0f, 1e-6f);
    // Velocity is added before gravity each step, so after 50 steps the cube
    // passes half a step's gravity per step (0.245) above the aim.
    for (int i = 0; i < 50; ++i) integrateBody(*cube);
    // Traced: 50 steps at 0.045 raise the cube by 2.25, and gravity takes 0.0098 * (0 + 1 + ... +
    // 49) = 12.005, so it goes from 16 to 6.245.
    EXPECT_NEAR(cube->position.y, to.y + 0.245f, 1e-3f);
    EXPECT_NEAR(cube->position.x, to.x, 1e-3f);
    EXPECT_NEAR(cube->position.z, to.z, 1e-3f);
}
