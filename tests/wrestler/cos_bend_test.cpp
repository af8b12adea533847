#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

#include "wrestler/cos_bend.h"

TEST(CosBend, ClampsOutOfReachAndFollowsTheLawOfCosines) {
    struct Case {
        float a, b, c, expected;
    };
    const Case cases[] = {
        {4.7f, 4.1f, 8.8f, 1.0f},   // exactly straight
        {4.7f, 4.1f, 9.0f, 1.0f},   // beyond reach
        {4.7f, 9.0f, 4.1f, -1.0f},  // second segment longer than the rest
        {4.7f, 4.1f, 0.5f, -1.0f},  // target nearer than a - b: no triangle
        {4.7f, 4.1f, 0.6f, (0.36f - 4.7f * 4.7f - 4.1f * 4.1f) / (2 * 4.7f * 4.1f)},
        {3.0f, 4.0f, 5.0f, 0.0f},   // right angle
        {4.7f, 4.1f, 6.0f, (36.0f - 4.7f * 4.7f - 4.1f * 4.1f) / (2 * 4.7f * 4.1f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c);
        float k = cosBend(c.a, c.b, c.c);
        EXPECT_NEAR(k, c.expected, 1e-5f);
        EXPECT_GE(k, -1.0f);
        EXPECT_LE(k, 1.0f);
    }
}

// Under the simulation's rounding toward minus infinity as well.
TEST(CosBend, KneeRootStaysRealForEveryReach) {
    std::fesetround(FE_DOWNWARD);
    for (float len = 0.0f; len < 10.0f; len += 0.001f) {
        float k = cosBend(4.7f, 4.1f, len);
        EXPECT_FALSE(std::isnan(std::sqrt(1.0f - k * k))) << len;
        float c2 = cosBend(4.7f, len, 4.1f);
        EXPECT_FALSE(std::isnan(std::sqrt(1.0f - c2 * c2))) << len;
    }
    std::fesetround(FE_TONEAREST);
}

// The five float lengths around a - c = 0.6 at which the quotient rounds
// below -1 under rounding toward minus infinity; a sweep in steps of 0.001
// never lands on them.
TEST(CosBend, StaysWithinOneAtTheEdgeOfReachUnderRoundingDown) {
    std::fesetround(FE_DOWNWARD);
    float len = 0.599999904f;
    for (int i = 0; i < 5; ++i, len = std::nextafter(len, 1.0f)) {
        float k = cosBend(4.7f, len, 4.1f);
        EXPECT_GE(k, -1.0f) << std::hexfloat << len;
        EXPECT_LE(k, 1.0f) << std::hexfloat << len;
        EXPECT_FALSE(std::isnan(std::sqrt(1.0f - k * k))) << std::hexfloat << len;
    }
    EXPECT_EQ(len, std::nextafter(0.600000143f, 1.0f));
    std::fesetround(FE_TONEAREST);
}
