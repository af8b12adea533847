/*
 * Checks how the posture code turns balance, opponent position and foot targets into joint
 * targets. limitCorrection is tested alone; turnFeet and legTargets work on a frame from the
 * fixture and write their results into the wrestler. Because frameFor senses the figure and resets
 * the posture inputs, tests place the opponent before it and set turnGain or the support point
 * after it.
 */
#include <cmath>

#include "figure_fixture.h"
#include "physics/mat3.h"
#include "wrestler/posture.h"

TEST(BalanceLimit, LargeCorrectionsBecomePositiveThreeTenthsOfTheirSize) {
    struct Case {
        float in, out;
    };
    // Small values keep their sign, as -0.2 does; large ones lose it, so -0.5 gives 0.3 * 0.5 =
    // 0.15.
    const Case cases[] = {{-0.5f, 0.15f}, {0.5f, 0.15f}, {0.2f, 0.2f}, {-0.2f, -0.2f}, {-1.0f, 0.3f}, {0.0f, 0.0f}};
    for (Case c : cases) EXPECT_NEAR(limitCorrection(c.in), c.out, 1e-6f) << c.in;
}

class PostureTest : public FigureTest {};

TEST_F(PostureTest, NoOpponentMeansNoTurnRatherThanNaN) {
    // The frame then uses the wrestler as its own opponent, so the direction to it has zero length
    // and cannot be normalised.
    w0().opponent = nullptr;
    ControlFrame k = frameFor(w0());
    k.turnGain = 1.0f;
    Vec3 before = w0().footTarget[0];
    turnFeet(k);
    EXPECT_EQ(w0().turn, 0.0f);
    EXPECT_EQ(w0().footTarget[0].x, before.x);
    EXPECT_EQ(w0().footTarget[0].z, before.z);
}

TEST_F(PostureTest, TurnTowardAnOpponentIsLimitedAndMirrorsTheFeet) {
    // Opponent far to the wrestler's right: the largest turn, toward it.
    w1().parts[partPelvis]->position = add(w0().parts[partPelvis]->position, Vec3{30.0f, 0.0f, 1.0f});
    ControlFrame k = frameFor(w0());
    k.turnGain = 1.0f;
    w0().footTarget[0] = Vec3{1.0f, -7.9f, 0.5f};
    turnFeet(k);
    EXPECT_NEAR(w0().turn, -0.04f, 1e-7f);
    Vec3 r = w0().footTarget[0];
    // With a turn of -0.04 the foot at (1.0, 0.5) moves to about (0.979, 0.540).
    EXPECT_NEAR(r.x, std::cos(-0.04f) * 1.0f + std::sin(-0.04f) * 0.5f, 1e-6f);
    EXPECT_NEAR(r.z, std::cos(-0.04f) * 0.5f - std::sin(-0.04f) * 1.0f, 1e-6f);
    // The left foot is the right one mirrored through the centre: x and z change sign, the height
    // does not.
    EXPECT_EQ(w0().footTarget[1].x, -r.x);
    EXPECT_EQ(w0().footTarget[1].z, -r.z);
    EXPECT_EQ(w0().footTarget[1].y, -7.9f);
}

TEST_F(PostureTest, TurnThatWouldCrossTheFeetIsUndone) {
    w1().parts[partPelvis]->position = add(w0().parts[partPelvis]->position, Vec3{-30.0f, 0.0f, 0.0f});
    ControlFrame k = frameFor(w0());
    k.turnGain = 1.0f;
    // Turning by 0.04 would bring x from 0.21 to about 0.19, too near the centre line. The left
    // target is deliberately no mirror image, so a leftover mirroring would show.
    w0().footTarget[0] = Vec3{0.21f, -7.9f, -0.5f};
    w0().footTarget[1] = Vec3{-0.4f, -7.5f, 0.3f};
    turnFeet(k);
    // The turn value itself remains; just the foot targets are put back.
    EXPECT_NEAR(w0().turn, 0.04f, 1e-7f);
    EXPECT_EQ(w0().footTarget[0].x, 0.21f);
    EXPECT_EQ(w0().footTarget[0].z, -0.5f);
    EXPECT_EQ(w0().footTarget[1].x, -0.4f);
    EXPECT_EQ(w0().footTarget[1].z, 0.3f);
}

TEST_F(PostureTest, LongFootTargetForbidsTurning) {
    w1().parts[partPelvis]->position = add(w0().parts[partPelvis]->position, Vec3{30.0f, 0.0f, 0.0f});
    ControlFrame k = frameFor(w0());
    k.turnGain = 1.0f;
    // The opponent stands far to the right, which would otherwise give the largest turn.
    w0().footTarget[0] = Vec3{1.0f, -7.9f, 2.6f};
    turnFeet(k);
    EXPECT_EQ(w0().turn, 0.0f);
}

TEST_F(PostureTest, AnkleTargetNeverTiltsMoreThanThreeTenthsFromStraightDown) {
    // Support point far off the predicted centre in several directions.
    const Vec3 offsets[] = {{0, 0, 0}, {5, 0, 0}, {0, 0, -8}, {-3, 0, 3}, {0.1f, 0, 0}};
    for (Vec3 o : offsets) {
        ControlFrame k = frameFor(w0());
        k.S = add(k.c, o);
        k.S.y -= 12.0f;
        legTargets(k);
        for (int leg = 0; leg < 2; ++leg) {
            int ankle = leg == 0 ? jointRightAnkle : jointLeftAnkle;
            int shin = leg == 0 ? partRightShin : partLeftShin;
            // The target is stored in the shin's frame; the transposed orientation brings it into
            // world axes, where down is -y.
            Vec3 world = transposeTimes(w0().parts[shin]->orientation, w0().pose[ankle].swingTarget);
            float angle = std::acos(-world.y / std::sqrt(lengthSquared(world)));
            EXPECT_LE(angle, 0.3f + 1e-4f) << o.x << " " << o.z;
        }
    }
}

TEST_F(PostureTest, KneeBendsWithTheFootTargetAndStaysFiniteWhenPulledUp) {
    ControlFrame k = frameFor(w0());
    k.S = k.c;
    k.S.y -= 13.0f;
    // Standing: 7.9 below the pelvis with 8.8 of leg.
    legTargets(k);
    // The squared foot distance is 62.41 + 0.25 = 62.66, with 0.25 from the sideways 0.5. The
    // cosine is then (62.66 - 38.9) / 38.54, about 0.617, where a straight leg has 1.
    float expected = (7.9f * 7.9f + 0.25f - 4.7f * 4.7f - 4.1f * 4.1f) / (2.0f * 4.7f * 4.1f);
    EXPECT_NEAR(-w0().pose[jointRightKnee].swingTarget.y, expected, 1e-4f);
    // A foot target almost at the hip: fully bent, never NaN.
    w0().footTarget[0] = Vec3{0.5f, -0.3f, 0.0f};
    legTargets(k);
    for (int j : {jointRightHip, jointRightKnee, jointRightAnkle}) {
        Vec3 t = w0().pose[j].swingTarget;
        EXPECT_FALSE(std::isnan(t.x) || std::isnan(t.y) || std::isnan(t.z)) << j;
    }
    // The foot is about 0.58 from the hip, less than 4.7 - 4.1 = 0.6, so no triangle exists; the
    // cosine is held at -1 and the negated y becomes 1.
    EXPECT_NEAR(w0().pose[jointRightKnee].swingTarget.y, 1.0f, 1e-5f);
}
