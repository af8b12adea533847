/*
 * Measures the spin that joint muscles give to the two bodies they connect. Single calls to
 * applyMuscle on the right knee check the zero cases, the strength limit and the balance of
 * momentum; a last test runs the muscles hook over both wrestlers. The fixture has already built
 * the joint links and called musclesNewStep.
 */
#include "figure_fixture.h"
#include "physics/mat3.h"
#include "wrestler/muscles.h"

namespace {

Vec3 relativeSpin(const Joint& j) { return sub(j.body0->angularVelocity, j.body1->angularVelocity); }

}  // namespace

class MuscleTest : public FigureTest {
protected:
    Joint& knee() { return *w0().joints[jointRightKnee]; }
};

TEST_F(MuscleTest, AlignedAtRestGivesNoImpulse) {
    // The rest pose matches the figure as built, so there is no error to correct despite the
    // nonzero strength.
    JointTarget t = w0().restPose[jointRightKnee];
    t.strength = 0.1f;
    applyMuscle(knee(), t);
    EXPECT_EQ(lengthSquared(knee().body0->angularVelocity), 0.0f);
    EXPECT_EQ(lengthSquared(knee().body1->angularVelocity), 0.0f);
}

TEST_F(MuscleTest, ZeroStrengthGivesNoImpulseHoweverFarOff) {
    JointTarget t{{0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, 0.0f};
    knee().body0->angularVelocity = Vec3{0.01f, 0.0f, 0.0f};
    applyMuscle(knee(), t);
    // The spin stays exactly as set, so zero strength switches off damping as well as the pull.
    EXPECT_EQ(knee().body0->angularVelocity.x, 0.01f);
    EXPECT_EQ(lengthSquared(knee().body1->angularVelocity), 0.0f);
}

TEST_F(MuscleTest, PullsTowardTheTargetWithinItsStrength) {
    // Ask the knee to bend: the swing axis should point forward-down.
    JointTarget t = w0().restPose[jointRightKnee];
    t.swingTarget = normalized(Vec3{0.0f, -1.0f, -1.0f});
    struct Case {
        float strength;
    };
    for (Case c : {Case{0.001f}, Case{0.01f}, Case{1.0f}}) {
        SCOPED_TRACE(c.strength);
        // Both bodies start each case without spin, so the relative spin is the effect of one
        // call.
        knee().body0->angularVelocity = Vec3{0, 0, 0};
        knee().body1->angularVelocity = Vec3{0, 0, 0};
        t.strength = c.strength;
        applyMuscle(knee(), t);
        Vec3 rel = relativeSpin(knee());
        float unlimited = 0.4f * std::sqrt(0.5f);  // |cross| of a 45-degree error, times 0.4
        // Strengths 0.001 and 0.01 are the limit and give 0.0007 and 0.007; at 1.0 the error term
        // of about 0.283 is smaller and gives about 0.198.
        float expected = 0.7f * std::min(c.strength, unlimited);
        EXPECT_NEAR(std::sqrt(lengthSquared(rel)), expected, expected * 1e-3f);
        // Equal and opposite: the pair's total angular momentum is unchanged.
        Vec3 total = add(scale(knee().body0->angularVelocity, knee().body0->inertia),
                         scale(knee().body1->angularVelocity, knee().body1->inertia));
        EXPECT_NEAR(std::sqrt(lengthSquared(total)), 0.0f, 1e-3f);
    }
}

TEST_F(MuscleTest, HookRunsEveryJointOfEveryWrestler) {
    for (Wrestler* w : {&w0(), &w1()}) {
        for (JointTarget& t : w->pose) {
            // Shifts each target off its rest direction, so that every joint has an error to act
            // on.
            t.swingTarget = normalized(add(t.swingTarget, Vec3{0.3f, 0.0f, 0.3f}));
            t.strength = 0.05f;
        }
    }
    muscles();
    for (Wrestler* w : {&w0(), &w1()}) {
        for (int j = 0; j < wrestlerJointCount; ++j) {
            EXPECT_GT(lengthSquared(relativeSpin(*w->joints[j])), 0.0f) << j;
        }
    }
}
