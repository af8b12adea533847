/*
 * Checks the vector and matrix helpers and the random generator on their own, without a world. The
 * matrix tests compare against identities or values worked out by hand, and they pin down
 * conventions that callers rely on: the turning direction, which rows or columns change, and where
 * a result is not a true inverse or not of unit length. The generator tests compare whole
 * sequences exactly, since equal seeds must give equal draws.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics/mat3.h"
#include "physics/ranmar.h"

TEST(Vec3, NormalizeZeroStaysZero) {
    Vec3 v{0, 0, 0};
    // A zero vector has no direction: the call returns 0 and must not divide by it, which would
    // give NaN.
    EXPECT_EQ(normalize(v), 0.0f);
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 0.0f);
    Vec3 w{1, 2, 3};
    rotateByVector(w, Vec3{0, 0, 0});
    EXPECT_EQ(w.x, 1.0f);
    EXPECT_EQ(w.y, 2.0f);
    EXPECT_EQ(w.z, 3.0f);
}

TEST(Vec3, RotationIsClockwiseAboutTheAxis) {
    float t = 0.7f;
    Vec3 v{1, 0, 0};
    // Turns x towards -y, giving about (0.765, -0.644, 0), although cross is right-handed.
    rotateAboutAxis(v, Vec3{0, 0, 1}, std::cos(t), std::sin(t));
    EXPECT_NEAR(v.x, std::cos(t), 1e-6);
    EXPECT_NEAR(v.y, -std::sin(t), 1e-6);
    EXPECT_NEAR(v.z, 0.0f, 1e-6);
    Vec3 c = cross(Vec3{1, 0, 0}, Vec3{0, 1, 0});
    EXPECT_EQ(c.z, 1.0f);
    EXPECT_EQ(c.x, 0.0f);
}

TEST(Mat3, TransposeTimesUndoesTimesVectorForRotations) {
    Ranmar r;
    for (int trial = 0; trial < 200; ++trial) {
        Mat3 m = identity();
        // Mixes a row and a column rotation. The product is still a rotation, and only then is the
        // transpose the inverse.
        rotateRowsByVector(m, Vec3{r.next() * 4 - 2, r.next() * 4 - 2, r.next() * 4 - 2});
        rotateColumnsY(m, r.next() * 6);
        Vec3 v{r.next() * 20 - 10, r.next() * 20 - 10, r.next() * 20 - 10};
        Vec3 back = transposeTimes(m, timesVector(m, v));
        EXPECT_NEAR(back.x, v.x, 1e-4);
        EXPECT_NEAR(back.y, v.y, 1e-4);
        EXPECT_NEAR(back.z, v.z, 1e-4);
    }
}

TEST(Mat3, CofactorInverseOfSymmetricMatrix) {
    // Symmetric on purpose: its cofactor matrix is symmetric too, so a missing transpose makes no
    // difference.
    Mat3 a{{4, 1, 0.5f, 1, 3, 0.25f, 0.5f, 0.25f, 2}};
    Mat3 inv = cofactorInverse(a);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            float s = 0;
            for (int k = 0; k < 3; ++k) s += a.m[3 * r + k] * inv.m[3 * k + c];
            EXPECT_NEAR(s, r == c ? 1.0f : 0.0f, 1e-5);
        }
}

TEST(Mat3, SingleAxisRotationsFollowTheTable) {
    Mat3 m = identity();
    rotateRowsY(m, 0.5f);
    // row0' = c·row0 − s·row2 = (c, 0, −s)
    EXPECT_NEAR(m.m[0], std::cos(0.5f), 1e-6);
    EXPECT_NEAR(m.m[2], -std::sin(0.5f), 1e-6);
    Mat3 n = identity();
    // Elements sit at 3 · row + column, so (1, 2) is m[5] and (2, 1) is m[7].
    rotateColumnsX(n, 0.5f);
    // col2' = c·col2 − s·col1: element (1, 2) becomes −s
    EXPECT_NEAR(n.m[5], -std::sin(0.5f), 1e-6);
    EXPECT_NEAR(n.m[7], std::sin(0.5f), 1e-6);
}

TEST(Ranmar, OutOfRangeSeedsUseTheFallbackPair) {
    // One bad seed is enough: the valid 100 beside it is dropped and both are replaced.
    for (auto [ij, kl] : {std::pair{40000, 100}, std::pair{-1, 100}, std::pair{100, 30082}}) {
        Ranmar a, b;
        a.seed(ij, kl);
        b.seed(1231, 7354);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.next(), b.next());
    }
}

TEST(Ranmar, ValuesAreMultiplesOfTwoToTheMinus24InUnitInterval) {
    Ranmar r;
    r.seed(1434, 6431);
    // The table is used from index 1 to 97.
    for (int n = 1; n <= 97; ++n) {
        // Scaling a float by 2^24 is exact in double, so a fractional part can only come from the
        // value itself.
        double scaled = static_cast<double>(r.u[n]) * 16777216.0;
        EXPECT_EQ(scaled, std::floor(scaled));
    }
    for (int i = 0; i < 100000; ++i) {
        float v = r.next();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        double scaled = static_cast<double>(v) * 16777216.0;
        ASSERT_EQ(scaled, std::floor(scaled));
    }
}

TEST(Ranmar, ClockSeedsNeverFallBack) {
    // The derived pair is always in range, so no clock reading gives the
    // fallback sequence, and readings that differ in the low bits differ.
    Ranmar fallback;
    fallback.seed(1231, 7354);
    float first = fallback.next();
    for (unsigned t : {0u, 0x3fffu, 0xffffffffu, 123456789u}) {
        seedSessionRandomFromClock(t);
        Ranmar expected;
        // Both masks cap the seeds at 16383, well within range. A reading of 0 gives (0, 1000),
        // and 0xffffffff gives (16383, 999).
        expected.seed(static_cast<int>(t & 0x3fff), static_cast<int>(((t >> 8) + 1000) & 0x3fff));
        float drawn = sessionRandom.next();
        EXPECT_EQ(drawn, expected.next()) << t;
        EXPECT_NE(drawn, first) << t;
    }
}

TEST(Mat3, CofactorInverseDoesNotTranspose) {
    // For a general matrix the cofactors over the determinant are the
    // transpose of the inverse.
    Mat3 a{{2, 1, 0, 0, 1, 3, 1, 0, 1}};
    Mat3 c = cofactorInverse(a);
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) {
            float s = 0;
            for (int k = 0; k < 3; ++k) s += a.m[3 * r + k] * c.m[3 * col + k];  // a · cᵀ
            EXPECT_NEAR(s, r == col ? 1.0f : 0.0f, 1e-6) << r << col;
        }
    // About 0.6 against -0.2, so swapping rows and columns here would show.
    EXPECT_NE(c.m[1], c.m[3]);
}

TEST(Mat3, OrthonormalizeLeavesTheCrossRowUnnormalized) {
    const float h = 0.70710678f;
    // Row 1 is first scaled to (h, h, 0). The old row 2 is overwritten, so its 5 has no effect.
    Mat3 m{{1, 0, 0, 1, 1, 0, 0, 0, 5}};
    orthonormalize(m);
    EXPECT_NEAR(m.m[6], 0, 1e-7);
    EXPECT_NEAR(m.m[8], h, 1e-6);  // row 2 = row0 × row1 with the rows 45 degrees apart
    EXPECT_NEAR(m.m[3], 0, 1e-7);
    EXPECT_NEAR(m.m[4], h, 1e-6);  // row 1 = row2 × row0
}
