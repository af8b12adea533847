/*
 * Steps the camera with made-up wrestler positions and compares its pose with values worked out by
 * hand. pair builds the inputs and freshCamera a camera in its reset pose; stepCamera then
 * advances it, once where a single formula is checked and many times where the view has to settle.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/camera.h"

namespace {

// The phase is an int so that a test can loop over 0, 1 and 2; 1 is the running bout.
CameraInputs pair(Vec3 a, Vec3 b, int gameState) {
    CameraInputs in;
    in.centreOfMass[0] = a;
    in.centreOfMass[1] = b;
    in.secondMassCentre = b;
    in.gameState = static_cast<BoutPhase>(gameState);
    return in;
}

// The enclosing centre has to be given here, because the reset leaves it as it was.
Camera freshCamera(Vec3 enclosing) {
    Camera c{};
    resetCameraPose(c);
    c.enclosingCentre = enclosing;
    return c;
}

float horizontalDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

TEST(Camera, ResetPoseLooksAlongZFromBehindTheRing) {
    Camera c{};
    c.enclosingCentre = Vec3{1, 2, 3};
    c.angleY = 4;
    c.zoom = 99;
    resetCameraPose(c);
    EXPECT_EQ(c.position.x, 0);
    EXPECT_EQ(c.position.y, 15);
    EXPECT_EQ(c.position.z, -100);
    EXPECT_EQ(c.orbitAngle, 1.5f);
    EXPECT_EQ(c.zoom, 10);
    EXPECT_EQ(c.angleY, 0);
    EXPECT_EQ(c.enclosingCentre.y, 2) << "the enclosing centre survives bouts";
}

// The desired point is kept as previousTarget, so one step shows it.
TEST(Camera, DistanceGrowsWithSeparationAboveItsMinimum) {
    struct Case {
        float separation, dist;
    } cases[] = {{10, 40}, {30, 51.1f}};
    for (const Case& k : cases) {
        Vec3 a{-k.separation / 2, 8, 0}, b{k.separation / 2, 8, 0};
        Camera c = freshCamera(Vec3{0, 8, 0});
        stepCamera(c, pair(a, b, 0));
        Vec3 mid{0, 8, 0};
        EXPECT_NEAR(horizontalDistance(c.previousTarget, mid), 0.75f * k.dist, 1e-3f) << k.separation;
        EXPECT_NEAR(c.previousTarget.y, (k.dist - 45) * 0.3f + c.enclosingCentre.y + 11, 1e-3f) << k.separation;
        EXPECT_NEAR(c.enclosingCentre.y, 8, 1e-5f);
    }
}

TEST(Camera, WrestlersAboveOneAnotherUseAFixedSideDirection) {
    Camera c = freshCamera(Vec3{0, 5, 0});
    float before = c.orbitAngle;
    stepCamera(c, pair(Vec3{0, 0, 0}, Vec3{0, 5, 0}, 0));
    float a = before;  // no lift outside a bout
    // With no horizontal separation the side direction is the diagonal (1, 1) / sqrt(2). At the
    // reset angle of 1.5 this gives about 0.567, and the orbit turns by 0.567 / 40 * 0.9, about
    // 0.0127.
    float wDotOff = (0.75f * std::sin(a) + 0.75f * std::cos(a)) / std::sqrt(2.0f);
    EXPECT_NEAR(c.orbitAngle, before + wDotOff / 40 * 0.9f, 1e-5f);
    EXPECT_TRUE(std::isfinite(c.position.x) && std::isfinite(c.position.z));
}

TEST(Camera, FirstStepKeepsTheViewStraightThenTurnsTowardTheWrestlers) {
    Camera c = freshCamera(Vec3{0, 10, 0});
    CameraInputs in = pair(Vec3{20, 10, 5}, Vec3{30, 10, 5}, 0);
    stepCamera(c, in);
    const Mat3 id = identity();
    for (int i = 0; i < 9; ++i) EXPECT_EQ(c.orientation.m[i], id.m[i]);
    // The reset puts x at 0, so only a hundredth of the target and the velocity remain.
    EXPECT_NEAR(c.position.x, 0.01f * c.previousTarget.x + c.velocity.x, 1e-4f);
    for (int t = 0; t < 600; ++t) stepCamera(c, in);
    // The viewing axis (row 2) now points roughly at the wrestlers' middle.
    Vec3 toMid = normalized(sub(Vec3{25, 10, 5}, c.position));
    EXPECT_GT(dot(row(c.orientation, 2), toMid), 0.9f);
    EXPECT_NEAR(c.angleZ, 0, 1e-6f) << "no roll";
}

TEST(Camera, DecidedBoutPullsAboutSevenTimesHarderWhenFar) {
    CameraInputs calm = pair(Vec3{-5, 8, 0}, Vec3{5, 8, 0}, 0);
    CameraInputs decided = calm;
    decided.gameState = BoutPhase::Decided;
    Camera a = freshCamera(Vec3{0, 8, 0}), b = freshCamera(Vec3{0, 8, 0});
    stepCamera(a, calm);
    stepCamera(b, decided);
    // Both cameras start at rest in the same pose, so the ratio of their speeds after one step is
    // the ratio of the pulls, about 6.67.
    EXPECT_NEAR(std::sqrt(lengthSquared(b.velocity)) / std::sqrt(lengthSquared(a.velocity)), 0.002f / 0.0003f,
                1e-3f);
}

TEST(Camera, OrbitLeadsOnlyWhileTheBoutRuns) {
    for (int state : {0, 1, 2}) {
        Camera c = freshCamera(Vec3{0, 8, 0});
        stepCamera(c, pair(Vec3{-5, 8, 0}, Vec3{5, 8, 0}, state));
        EXPECT_EQ(c.orbitLift, state == 1 ? 0.5f : 0.0f);
    }
}

TEST(Camera, MidPointAtTheCameraGivesNoNaN) {
    Camera c = freshCamera(Vec3{0, 15, -100});
    c.position = Vec3{0, 15, -100};
    // Both wrestlers exactly where the camera will be is contrived, but must
    // not poison the angles.
    for (int t = 0; t < 3; ++t) {
        // pair takes its points by value, so they are where the camera stood before this step,
        // renewed on each pass.
        stepCamera(c, pair(c.position, c.position, 1));
        EXPECT_TRUE(std::isfinite(c.angleX) && std::isfinite(c.angleY));
    }
}
