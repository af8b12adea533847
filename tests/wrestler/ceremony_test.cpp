#include "figure_fixture.h"
#include "wrestler/behaviour.h"

class CeremonyTest : public FigureTest {
protected:
    ControlFrame run(int state, int timer, int gait = gaitStanding, Vec3 balance = {0, 0, 0}) {
        Wrestler& w = w0();
        w.ceremony = static_cast<Ceremony>(state);
        w.ceremonyTimer = timer;
        w.gait = gait;
        w.balanceError = balance;
        ControlFrame k = frameFor(w);
        k.bits = bitFistsDown | bitWalk;
        ceremonyStep(k);
        return k;
    }
};

TEST_F(CeremonyTest, TransitionsOfEveryState) {
    struct Case {
        int state, timer, gameState, oppState, oppTimer;
        int nextState, nextTimer;
    };
    const Case cases[] = {
        {4, 50, 0, 4, 0, 4, 51},     // waiting quietly
        {4, 101, 0, 4, 0, 1, 1},     // 100 quiet steps: squat
        {1, 30, 0, 4, 0, 1, 31},
        {1, 80, 0, 4, 0, 2, 1},      // squat done: crouch (the squat's own step still counts)
        {2, 10, 0, 4, 0, 2, 11},
        {2, 10, 1, 4, 0, 3, 0},      // the bout started: rise
        {3, 65, 1, 0, 0, 3, 66},
        {3, 66, 1, 0, 0, 0, 67},     // risen: free
        {5, 101, 2, 5, 101, 6, 1},   // both quiet: bow
        {5, 101, 2, 5, -150, 6, 1},  // the other nodded recently
        {5, 101, 2, 7, 101, 5, 102}, // not while the other sways
        {5, 3, 2, 6, 0, 6, 1},       // the other bows: bow along
        {5, 701, 2, 5, 0, 7, 1},     // long wait: sway
        {6, 141, 2, 5, 0, 0, 142},   // bowed: free, not back to waiting
        {7, 141, 2, 5, 0, 5, -499},  // swayed: wait longer
        {8, 76, 2, 5, 0, 5, -199},   // nodded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " timer " << c.timer);
        GameState = static_cast<BoutPhase>(c.gameState);
        w1().ceremony = static_cast<Ceremony>(c.oppState);
        w1().ceremonyTimer = c.oppTimer;
        ControlFrame k = run(c.state, c.timer);
        EXPECT_EQ(w0().ceremony, static_cast<Ceremony>(c.nextState));
        EXPECT_EQ(w0().ceremonyTimer, c.nextTimer);
        if (c.state == 1 || c.state == 2 || c.state == 4 || c.state == 5) { EXPECT_EQ(k.bits, 0); }
    }
}

TEST_F(CeremonyTest, AMovingWrestlerNeverLeavesTheWait) {
    for (int i = 0; i < 300; ++i) run(4, w0().ceremonyTimer + 0, gaitStanding, Vec3{0.6f, 0.0f, 0.0f});
    EXPECT_EQ(w0().ceremony, Ceremony::Wait);
    EXPECT_EQ(w0().ceremonyTimer, 1);
}

TEST_F(CeremonyTest, SquatWaitsWhileSteppingAndChecksTheStance) {
    run(1, 40, gaitSwing);
    // A swinging foot takes the timer back by one, from 40 to 39, and the next case shows that it
    // stops at 0.
    EXPECT_EQ(w0().ceremonyTimer, 39);
    run(1, 0, gaitUnload);
    EXPECT_EQ(w0().ceremonyTimer, 0);
    ControlFrame k = run(1, 20);
    EXPECT_TRUE(k.holdStance);
    EXPECT_FALSE(k.stanceCheck);
    EXPECT_EQ(k.bits, 0);
    w0().footTarget[0] = Vec3{0.5f, w0().standHeight, 0.0f};  // 0.8 from the squat stance
    for (int timer : {4, 70}) EXPECT_TRUE(run(1, timer).stanceCheck) << timer;
    EXPECT_FALSE(run(1, 5).stanceCheck);
    w0().footTarget[0] = Vec3{1.1f, w0().standHeight, 0.0f};
    EXPECT_FALSE(run(1, 70).stanceCheck);
    EXPECT_EQ(w0().armAction, 0);
    // The squat's last step hands the arms to the crouch; armAction 3 makes armStep ignore push
    // and thrust.
    run(1, 80);
    EXPECT_EQ(w0().armAction, 3);
}

TEST_F(CeremonyTest, CrouchBringsTheFistsDownWithReadiness) {
    GameState = BoutPhase::Ceremony;
    w0().readiness = 0.0f;
    ControlFrame k = run(2, 45);
    EXPECT_NEAR(w0().readiness, 0.16f, 1e-6f);  // bit 8 was set
    EXPECT_EQ(k.bits, 0);
    EXPECT_TRUE(k.holdStance);
    EXPECT_FLOAT_EQ(k.crouch, 1.25f);
    EXPECT_NEAR(k.reach[0], 0.6f * 45.0f / 90.0f, 1e-6f);
    float r4 = 0.16f * 0.16f * 0.16f * 0.16f;
    EXPECT_NEAR(k.elbowBend[1], (1.0f - r4) * 1.5f, 1e-6f);
    EXPECT_EQ(k.wristAngle[0], 0.0f);
    EXPECT_GT(k.reachDirection[0].z, 0.99f);
    EXPECT_LT(k.reachDirection[0].x, 0.0f);
}

// The nod's sound leaves through the sink it is given: sample 5 at its own
// pitch and three quarters of its level, on handle 2 so that a new nod
// cuts the last one short.
TEST_F(CeremonyTest, NodEntersStateEightWithItsSound) {
    static int heard, heardSample, heardHandle;
    static float heardPitch, heardVolume;
    heard = 0;
    w1().ceremony = Ceremony::AfterBout;
    w1().ceremonyTimer = 300;
    nod(w1(), [](int sample, float pitch, float volume, int handle) {
        ++heard;
        heardSample = sample;
        heardPitch = pitch;
        heardVolume = volume;
        heardHandle = handle;
    });
    EXPECT_EQ(w1().ceremony, Ceremony::Nod);
    EXPECT_EQ(w1().ceremonyTimer, 0);
    ASSERT_EQ(heard, 1);
    EXPECT_EQ(heardSample, 5);
    EXPECT_EQ(heardPitch, 1.0f);
    EXPECT_EQ(heardVolume, 0.75f);
    EXPECT_EQ(heardHandle, 2);
}
