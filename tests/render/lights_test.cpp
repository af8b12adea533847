/*
 * Checks the direction and brightness of each light in a set, where lightVector turns one base
 * direction about the vertical, and the fade-in colour by tick together with the clear colour
 * derived from it.
 */
#include <gtest/gtest.h>

#include "render/lights.h"

TEST(LightVector, LightFiveOfTwelvePointsBackAndUp) {
    // The turn is 5.2 · 5 / 12, about 2.17 radians, applied to the normalised (0.3, 1, 0.5).
    Vec3 v = lightVector(5, 12);
    EXPECT_NEAR(v.x, -0.503f, 0.001f);
    EXPECT_NEAR(v.y, 0.864f, 0.001f);
    EXPECT_NEAR(v.z, -0.028f, 0.001f);
}

TEST(LightVector, FirstLightIsTheSameForEveryCountAndAllAreUnit) {
    const float k = 1.0f / std::sqrt(0.09f + 1.0f + 0.25f);
    for (int count : {1, 2, 4, 12}) {
        Vec3 first = lightVector(0, count);
        EXPECT_NEAR(first.x, 0.3f * k, 1e-6f);
        EXPECT_NEAR(first.y, 1.0f * k, 1e-6f);
        EXPECT_NEAR(first.z, 0.5f * k, 1e-6f);
        for (int i = 0; i < count; ++i) {
            Vec3 v = lightVector(i, count);
            EXPECT_NEAR(lengthSquared(v), 1.0f, 1e-5f);
            EXPECT_NEAR(v.y, k, 1e-6f) << "turning about the vertical keeps the height";
        }
    }
}

TEST(LightVector, TwoLightsAreTurnedByHalfOfFivePointTwoRadians) {
    Vec3 a = lightVector(0, 2), b = lightVector(1, 2);
    // Both vectors have the same horizontal length, so dividing by its square leaves just the
    // cosine of the turn.
    float horizontal = (a.x * b.x + a.z * b.z) / (a.x * a.x + a.z * a.z);
    EXPECT_NEAR(horizontal, std::cos(2.6f), 1e-5f);
    // Turned by minus the angle in the right-handed sense about +y.
    float crossY = (a.z * b.x - a.x * b.z) / (a.x * a.x + a.z * a.z);
    EXPECT_NEAR(crossY, std::sin(-2.6f), 1e-5f);
}

TEST(LightColour, SharesTheBrightnessByLightCount) {
    // Red, green and blue keep the ratio 8:7:6 with factors 9, 6, 4 and 1, so red summed over all
    // lights is 72, 96, 128 and 96, not a constant.
    struct Case {
        int count;
        std::uint32_t rgb;
    } cases[] = {{1, 0x483F36}, {2, 0x302A24}, {4, 0x201C18}, {12, 0x080706}};
    for (const Case& c : cases) EXPECT_EQ(lightColour(c.count), c.rgb) << c.count << " lights";
}

TEST(FadeAndClear, BlackAtTheFirstTickAndFullAfterThirtyTwo) {
    EXPECT_EQ(fadeColourAt(0), 0u);
    EXPECT_EQ(clearColour(fadeColourAt(0)), 0u);
    // a = min(8·t, 255); ((a·a) >> 8)·257 + (a << 16)
    EXPECT_EQ(fadeColourAt(1), 0x80000u);
    EXPECT_EQ(fadeColourAt(10), 0x500000u + 25u * 257u);
    EXPECT_EQ(fadeColourAt(16), (128u << 16) | (64u << 8) | 64u);
    EXPECT_EQ(fadeColourAt(32), 0xFFFEFEu);
    EXPECT_EQ(fadeColourAt(100000), 0xFFFEFEu);
    // The results match 1/8, 3/16 and 1/4 of the fade's green, rounded down: 254 gives 31, 47, 63
    // and 64 gives 8, 12, 16.
    EXPECT_EQ(clearColour(fadeColourAt(32)), (31u << 16) | (47u << 8) | 63u);
    EXPECT_EQ(clearColour(fadeColourAt(16)), (8u << 16) | (12u << 8) | 16u);
}

TEST(FadeAndClear, RisesMonotonically) {
    std::uint32_t last = 0;
    for (int t = 0; t <= 40; ++t) {
        std::uint32_t f = fadeColourAt(t);
        EXPECT_GE(f >> 16, last >> 16);
        last = f;
    }
}
