/*
 * Builds wrestlers with buildWrestler and checks the resulting figure: part positions and masses,
 * joint anchors and axes, captured pose and starting motion. BodyPlanTest builds one extra figure
 * at yaw 0 before each of its tests, so the expected offsets can be plain unrotated numbers; one
 * test adds a turned figure for the yaw. The last test uses the base fixture instead and replays
 * the random generator to tie each checked draw to the wrestler field it sets.
 */
#include <cmath>

#include "figure_fixture.h"
#include "physics/mat3.h"
#include "wrestler/placement.h"

namespace {

struct PartCase {
    // Index into Wrestler::parts. The table runs up the trunk, then each leg from the foot up,
    // then each arm out to the hand, with the positive x side first.
    int part;
    Vec3 offset;
    float mass;
};

// Centres relative to the build position at yaw 0, and the scaled masses.
const PartCase partCases[] = {
    {0, {0, 13.8f, 0}, 591.36f},     {1, {0, 18.4f, 0}, 427.68f},     {2, {0, 22.6f, 0}, 103.68f},
    {3, {1.5f, 2.0f, 1.0f}, 241.92f}, {4, {1.5f, 4.8f, 0}, 187.68f},   {5, {1.5f, 9.6f, 0}, 207.36f},
    {6, {-1.5f, 2.0f, 1.0f}, 241.92f}, {7, {-1.5f, 4.8f, 0}, 187.68f}, {8, {-1.5f, 9.6f, 0}, 207.36f},
    {9, {4.7f, 20.4f, 0.1f}, 80.256f}, {10, {8.0f, 20.4f, -0.2f}, 76.608f}, {11, {10.6f, 20.4f, -0.1f}, 44.352f},
    {12, {-4.7f, 20.4f, 0.1f}, 80.256f}, {13, {-8.0f, 20.4f, -0.2f}, 76.608f}, {14, {-10.6f, 20.4f, -0.1f}, 44.352f},
};

// A failure is reported at these lines and not at the caller's, which is why several loops name
// their index with SCOPED_TRACE.
void expectNear(Vec3 a, Vec3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

class BodyPlanTest : public FigureTest {
protected:
    Wrestler w;
    void SetUp() override {
        // The override replaces the base SetUp, so it must be called explicitly, before the extra
        // figure is built.
        FigureTest::SetUp();
        buildWrestler(w, Vec3{0.0f, 5.0f, 0.0f}, 0.0f, 2);
    }
};

TEST_F(BodyPlanTest, PartsSitAtTheirOffsetsWithTheirMasses) {
    double total = 0;
    for (const PartCase& c : partCases) {
        SCOPED_TRACE(c.part);
        // The build height of 5 is added to every offset: the pelvis, at 13.8, ends up at 18.8.
        expectNear(w.parts[c.part]->position, add(c.offset, Vec3{0, 5, 0}), 1e-4f);
        EXPECT_NEAR(w.parts[c.part]->mass, c.mass, 1e-2f);
        EXPECT_EQ(w.parts[c.part]->material, 2);
        EXPECT_EQ(w.parts[c.part]->solverPasses, 40);
        total += w.parts[c.part]->mass;
    }
    // Trunk 1122.72, legs 1273.92 and arms 402.43 make 2799.07.
    EXPECT_NEAR(total, 2799.0, 1.0);
}

TEST_F(BodyPlanTest, EveryJointsAnchorsMeet) {
    for (int j = 0; j < wrestlerJointCount; ++j) {
        SCOPED_TRACE(j);
        const Joint& joint = *w.joints[j];
        // The rows of an orientation are the body's axes in world space, so the transpose turns a
        // local anchor into a world offset. Both bodies must put the shared joint at the same
        // point.
        Vec3 p0 = add(joint.body0->position, transposeTimes(joint.body0->orientation, joint.anchor0));
        Vec3 p1 = add(joint.body1->position, transposeTimes(joint.body1->orientation, joint.anchor1));
        expectNear(p0, p1, 1e-4f);
    }
}

TEST_F(BodyPlanTest, FeetHaveHalfTheirScaledInertia) {
    for (int part : {partRightFoot, partLeftFoot}) {
        const Body& foot = *w.parts[part];
        float scaledOnly = foot.mass * (0.4f * foot.radius) * (0.4f * foot.radius);
        EXPECT_NEAR(foot.inertia, 0.5f * scaledOnly, scaledOnly * 1e-4f);
        // Halving the inertia has to reach the stored inverse too, or the product would not be 1.
        EXPECT_NEAR(foot.invInertia * foot.inertia, 1.0f, 1e-4f);
        EXPECT_FLOAT_EQ(foot.pitchVolume, 400.0f);
    }
    EXPECT_FLOAT_EQ(w.parts[partRightShin]->pitchVolume, 170.0f);
}

TEST_F(BodyPlanTest, ShoulderAxisStaysUnnormalisedAndOthersAreUnit) {
    EXPECT_NEAR(lengthSquared(w.joints[jointRightShoulder]->axis1), 1.04f, 1e-5f);
    EXPECT_NEAR(lengthSquared(w.joints[jointLeftShoulder]->axis1), 1.04f, 1e-5f);
    EXPECT_NEAR(lengthSquared(w.joints[jointRightHip]->axis1), 1.0f, 1e-5f);
    EXPECT_NEAR(lengthSquared(w.joints[jointRightShoulder]->twist0), 1.0f, 1e-5f);
    EXPECT_NEAR(lengthSquared(w.joints[jointLeftElbow]->axis0), 1.0f, 1e-5f);
    EXPECT_NE(w.joints[jointRightKnee]->hingeSpring, 0.0f);
    EXPECT_EQ(w.joints[jointRightHip]->hingeSpring, 0.0f);
    EXPECT_EQ(w.joints[jointWaist]->ownerTag, 1);
}

TEST_F(BodyPlanTest, CapturedPoseIsTheRestPoseAndHoldsTheAxes) {
    for (int j = 0; j < wrestlerJointCount; ++j) {
        SCOPED_TRACE(j);
        // Zero tolerance demands an exact copy of the rest pose, while the comparison with the
        // joint axes below allows for rounding.
        expectNear(w.pose[j].swingTarget, w.restPose[j].swingTarget, 0.0f);
        expectNear(w.pose[j].twistTarget, w.restPose[j].twistTarget, 0.0f);
        expectNear(w.pose[j].swingTarget, w.joints[j]->axis0, 1e-5f);
        expectNear(w.pose[j].twistTarget, w.joints[j]->twist0, 1e-5f);
        EXPECT_EQ(w.pose[j].strength, 0.0f);
    }
}

TEST_F(BodyPlanTest, OnlyThePelvisStartsMoving) {
    Wrestler turned;
    float yaw = 0.7f;
    buildWrestler(turned, Vec3{3.0f, 5.0f, 2.0f}, yaw, 3);
    expectNear(turned.parts[partPelvis]->velocity, Vec3{-0.1f * std::sin(yaw), 0.0f, 0.1f * std::cos(yaw)}, 1e-6f);
    for (int i = 1; i < wrestlerPartCount; ++i) {
        EXPECT_EQ(lengthSquared(turned.parts[i]->velocity), 0.0f);
        expectNear(row(turned.parts[i]->orientation, 0), row(turned.parts[partPelvis]->orientation, 0), 0.0f);
    }
    // The figure turned as a whole: the right hand lies along the pelvis x axis.
    Vec3 side = row(turned.parts[partPelvis]->orientation, 0);
    expectNear(side, Vec3{std::cos(yaw), 0.0f, -std::sin(yaw)}, 1e-6f);
    Vec3 toHand = sub(turned.parts[partRightHand]->position, turned.parts[partPelvis]->position);
    // The projection on the side axis drops the hand's height and depth offsets, leaving the 10.6
    // from the part table whatever the yaw.
    EXPECT_NEAR(dot(toHand, side), 10.6f, 1e-3f);
    EXPECT_EQ(turned.ceremony, Ceremony::Free);
    EXPECT_EQ(turned.opponent, nullptr);
}

TEST_F(FigureTest, OneBoutSetUpDrawsFourteenValuesInOrder) {
    sessionRandom.seed(1234, 5678);
    Ranmar g;
    g.seed(1234, 5678);
    float draws[15];
    // Fourteen draws for the set-up, seven per wrestler, and a fifteenth to compare with what
    // comes next.
    for (float& d : draws) d = g.next();
    clearBodies();
    world.jointCount = 0;
    placeBoutWrestlers();
    // One draw more or fewer during placement would leave the session generator at a different
    // value here.
    EXPECT_EQ(sessionRandom.next(), draws[14]);

    const Body& p0 = *w0().parts[partPelvis];
    EXPECT_NEAR(p0.position.x, draws[1], 1e-4f);
    EXPECT_NEAR(p0.position.z, draws[0] - 15.0f, 1e-4f);
    // The cast drops the fraction: a draw of 0.5 gives 450, and the range is 300 to 599.
    EXPECT_EQ(w0().readyTime, static_cast<int>((draws[2] + 1.0f) * 300.0f));
    EXPECT_EQ(w0().feintTime, static_cast<int>((draws[3] + 1.0f) * 300.0f));
    EXPECT_EQ(w0().approachDelay, static_cast<int>(draws[4] * 180.0f));
    EXPECT_EQ(w0().prefersThrust, draws[6] < 0.3f ? 1 : 0);
    const Body& p1 = *w1().parts[partPelvis];
    // Wrestler 1 mirrors wrestler 0 through the origin, so both of its coordinates change sign:
    // draws of 0.25 and 0.5 give z 14.75 and x -0.5.
    EXPECT_NEAR(p1.position.x, -draws[8], 1e-4f);
    EXPECT_NEAR(p1.position.z, 15.0f - draws[7], 1e-4f);
    EXPECT_EQ(w1().readyTime, static_cast<int>((draws[9] + 1.0f) * 300.0f));
    EXPECT_EQ(w1().prefersThrust, draws[13] < 0.3f ? 1 : 0);
    EXPECT_EQ(w0().ceremony, Ceremony::Wait);
    EXPECT_EQ(w1().ceremony, Ceremony::Wait);
    EXPECT_EQ(w0().opponent, &w1());
    EXPECT_EQ(w1().opponent, &w0());
    EXPECT_EQ(w0().parts[0]->material, 2);
    EXPECT_EQ(w1().parts[0]->material, 3);
    // Wrestler 1 faces wrestler 0.
    EXPECT_LT(row(p1.orientation, 2).z, -0.99f);
}
