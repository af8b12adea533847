#include "figure_fixture.h"
#include "wrestler/behaviour.h"

class ArmActionTest : public FigureTest {
protected:
    ControlFrame step(int bits) {
        ControlFrame k = frameFor(w0());
        k.bits = bits;
        armStep(k);
        return k;
    }
};

TEST_F(ArmActionTest, PushLastsFortyFourStepsWithBothHandsOnTheChest) {
    boutFrames = 1000;
    step(bitPush);
    EXPECT_EQ(w0().armAction, 1);
    int steps = 0;
    ControlFrame k{};
    while (w0().armAction == 1 && steps < 100) {
        k = step(0);
        ++steps;
        if (w0().armAction == 1) {
            EXPECT_TRUE(k.handTargetSet[0] && k.handTargetSet[1]);
            EXPECT_FLOAT_EQ(w0().pose[jointRightShoulder].strength, 0.14f);
            EXPECT_FLOAT_EQ(k.turnGain, 0.5f);
        }
    }
    EXPECT_EQ(steps, 45);  // 44 steps of pushing, left in the 45th
    EXPECT_EQ(w0().armAction, 0);
}

TEST_F(ArmActionTest, ThrustUsesTheHandFurtherBackAndLastsTwentyOneSteps) {
    // Wrestler 0 faces +z: pull the left hand back.
    w0().parts[partLeftHand]->position.z -= 1.0f;
    w0().armCooldown = 0;
    step(bitThrust | bitPush);  // the thrust wins over the push
    EXPECT_EQ(w0().armAction, 2);
    EXPECT_EQ(w0().thrustArm, 1);
    int steps = 0;
    while (w0().armAction == 2 && steps < 100) {
        ControlFrame k = step(0);
        ++steps;
        EXPECT_TRUE(k.handTargetSet[1]);
        EXPECT_FALSE(k.handTargetSet[0]);  // no series yet: one arm only
        EXPECT_GE(k.reachDirection[1].z, 0.0f);  // never reaching backward
    }
    EXPECT_EQ(steps, 22);  // 21 steps of thrusting, left in the 22nd
    EXPECT_EQ(w0().armCooldown, 9);  // 10, counted down once in the same step
}

TEST_F(ArmActionTest, ThrustsInQuickSuccessionBecomeADoubleSeries) {
    w0().armAction = 2;
    w0().armTimer = 21;  // finishing now
    w0().armCooldown = 0;
    // The finishing thrust restarts at once (same step) and, coming within
    // ten steps of the last, begins a series.
    step(bitThrust);
    EXPECT_EQ(w0().armAction, 2);
    EXPECT_EQ(w0().armTimer, 0);
    EXPECT_EQ(w0().armCooldown, 999);
    ControlFrame k = step(0);
    EXPECT_TRUE(k.handTargetSet[0] && k.handTargetSet[1]);  // both arms, in counter-phase
    EXPECT_NEAR(k.reach[w0().thrustArm] + k.reach[1 - w0().thrustArm], 0.3f + 1.4f, 1e-5f);
    // After 800 more steps the series is over.
    w0().armCooldown = 200;
    k = step(0);
    EXPECT_FALSE(k.handTargetSet[1 - w0().thrustArm]);
}

TEST_F(ArmActionTest, HeldForTheCrouchDoesNothing) {
    w0().armAction = 3;
    ControlFrame k = step(bitPush | bitThrust);
    EXPECT_EQ(w0().armAction, 3);
    EXPECT_FALSE(k.handTargetSet[0] || k.handTargetSet[1]);
}

TEST_F(ArmActionTest, LimpRuleFreesTrunkAndLegsOnlyWhenFreeOrAfterTheBout) {
    struct Case {
        int ceremony;
        int bits;
        bool limp;
    };
    const Case cases[] = {{0, bitFistsDown, true}, {5, bitFistsDown, true}, {2, bitFistsDown, false},
                          {0, bitWalk, false}};
    for (Case c : cases) {
        for (JointTarget& t : w0().pose) t.strength = 0.1f;
        w0().ceremony = static_cast<Ceremony>(c.ceremony);
        ControlFrame k = frameFor(w0());
        k.bits = c.bits;
        limpRule(k);
        for (int j = 0; j < wrestlerJointCount; ++j) {
            bool limb = j <= jointLeftAnkle;
            EXPECT_EQ(w0().pose[j].strength, c.limp && limb ? 0.0f : 0.1f) << c.ceremony << " joint " << j;
        }
    }
}
