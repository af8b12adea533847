#include "figure_fixture.h"
#include "wrestler/stepping.h"

class SteppingTest : public FigureTest {
protected:
    // A standing frame whose predicted centre of mass lies `off` (world)
    // from the support point, with the feet on the ground just now.
    ControlFrame standingWith(Vec3 off) {
        Wrestler& w = w0();
        w.gait = gaitStanding;
        ControlFrame k = frameFor(w);
        k.v = Vec3{0, 0, 0};
        k.S = add(k.c, off);
        w.parts[partRightFoot]->touchStep = boutFrames;
        w.parts[partLeftFoot]->touchStep = boutFrames;
        return k;
    }
};

TEST_F(SteppingTest, BalanceStepNeedsTimeFootContactAndFreedom) {
    struct Case {
        int frames;
        int state;
        bool hold;
        float off;
        int sinceTouch;
        bool steps;
    };
    const Case cases[] = {
        {250, 1, false, 2.0f, 0, false},  // too early in the arena
        {251, 1, false, 2.0f, 0, true},
        {251, 1, true, 2.0f, 0, false},   // squat and crouch hold the stance
        {251, 1, false, 2.0f, 30, false}, // feet off everything for 30 steps
        {251, 1, false, 2.0f, 29, true},
        {400, 1, false, 0.85f, 0, false}, // within 0.9 during the bout
        {400, 1, false, 0.95f, 0, true},
        {400, 1, false, 1.2f, 0, true},
        {400, 2, false, 1.2f, 0, false},  // within 1.5 after it
        {400, 2, false, 1.45f, 0, false},
        {400, 2, false, 1.55f, 0, true},
        {400, 2, false, 1.6f, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " off " << c.off);
        boutFrames = c.frames;
        GameState = static_cast<BoutPhase>(c.state);
        w0().stepTimer = 20;
        ControlFrame k = standingWith(Vec3{0.0f, 0.0f, c.off});
        w0().parts[partRightFoot]->touchStep = boutFrames - c.sinceTouch;
        w0().parts[partLeftFoot]->touchStep = boutFrames - c.sinceTouch;
        k.holdStance = c.hold;
        standingStep(k);
        EXPECT_EQ(w0().gait, c.steps ? gaitUnload : gaitStanding);
        EXPECT_FLOAT_EQ(k.turnGain, 1.0f);
    }
}

TEST_F(SteppingTest, PlannedStepGoesTowardTheFallAndKeepsTheFeetApart) {
    boutFrames = 400;
    GameState = BoutPhase::Fighting;
    // Centre of mass ahead (support behind): a forward step of at least 1.4.
    ControlFrame k = standingWith(Vec3{0.0f, 0.0f, -0.95f});
    standingStep(k);
    ASSERT_EQ(w0().gait, gaitUnload);
    EXPECT_EQ(w0().stepTimer, 0);
    EXPECT_NEAR(w0().stepVector.z, 1.425f, 1e-4f);
    EXPECT_NEAR(w0().stepHeight, 0.8f * 1.425f + 0.5f, 1e-5f);  // from the step before the width offset

    // Falling hard toward either side: whichever foot steps, the right foot
    // target stays at least 0.25 right of the centre line.
    for (float side : {-3.0f, 3.0f}) {
        SCOPED_TRACE(side);
        w0().footTarget[0] = Vec3{0.5f, w0().standHeight, 0.0f};
        w0().footTarget[1] = Vec3{-0.5f, w0().standHeight, 0.0f};
        ControlFrame ks = standingWith(Vec3{-side, 0.0f, 0.0f});
        standingStep(ks);
        ASSERT_EQ(w0().gait, gaitUnload);
        float x0 = w0().footTarget[0].x;
        float rightAfter = w0().stepFoot == 0 ? x0 + w0().stepVector.x : x0 - w0().stepVector.x;
        EXPECT_GE(rightAfter, 0.25f);
        EXPECT_EQ(w0().stepFoot, side > 0.0f ? 0 : 1);
    }
}

TEST_F(SteppingTest, StanceCorrectionAfterNinetyQuietSteps) {
    struct Case {
        Vec3 right;
        bool steps;
        int foot;
    };
    const Case cases[] = {
        {{0.5f, -7.9f, 0.0f}, true, 1},   // 0.6 too narrow, backward-or-level: the left foot steps
        {{1.1f, -7.9f, -0.5f}, true, 0},  // right foot behind its home: it steps forward
        {{1.3f, -7.9f, 0.2f}, false, 0},  // within 0.4 of home
    };
    boutFrames = 100;
    for (const Case& c : cases) {
        w0().footTarget[0] = c.right;
        w0().stepTimer = 89;
        ControlFrame k = standingWith(Vec3{0, 0, 0});
        standingStep(k);
        EXPECT_EQ(w0().gait, c.steps ? gaitUnload : gaitStanding);
        if (c.steps) { EXPECT_EQ(w0().stepFoot, c.foot); }
    }
}

TEST_F(SteppingTest, SwingLiftsTheFootAndCarriesThePelvis) {
    Wrestler& w = w0();
    w.gait = gaitSwing;
    w.stepFoot = 0;
    w.stepTimer = 10;
    w.stepHeight = 1.2f;
    w.stepVector = Vec3{0.0f, 0.0f, 1.0f};
    ControlFrame k = frameFor(w);
    swingStep(k);
    EXPECT_NEAR(w.footTarget[0].y, w.standHeight + 1.2f - 0.15f, 1e-5f);
    EXPECT_NEAR(w.footTarget[1].y, w.standHeight - 0.2f * 1.2f, 1e-5f);
    EXPECT_EQ(k.turnGain, 0.0f);

    // A whole swing moves the foot just under the step, the other back.
    w.footTarget[0] = Vec3{0.5f, -7.9f, 0.0f};
    w.footTarget[1] = Vec3{-0.5f, -7.9f, 0.0f};
    w.gait = gaitSwing;
    w.stepTimer = 0;
    for (int i = 0; i < 20; ++i) {
        ControlFrame ks = frameFor(w);
        swingStep(ks);
    }
    EXPECT_EQ(w.gait, gaitStanding);
    EXPECT_EQ(w.stepFoot, 1);
    EXPECT_NEAR(w.footTarget[0].z, 0.9975f, 1e-4f);
    EXPECT_NEAR(w.footTarget[1].z, -0.9975f, 1e-4f);
    EXPECT_EQ(w.footTarget[0].y, w.standHeight);
}

TEST_F(SteppingTest, UnloadPressesTheFootForSixSteps) {
    Wrestler& w = w0();
    w.gait = gaitUnload;
    w.stepFoot = 1;
    w.stepTimer = 0;
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(w.gait, gaitUnload) << i;
        ControlFrame k = frameFor(w);
        unloadStep(k);
        EXPECT_NEAR(w.footTarget[1].y, w.standHeight - 0.05f * static_cast<float>(i), 1e-6f);
    }
    EXPECT_EQ(w.gait, gaitSwing);
    EXPECT_EQ(w.stepTimer, 0);
}
