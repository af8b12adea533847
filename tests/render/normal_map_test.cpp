/*
 * Builds small height images, turns them into normal maps and compares the packed bytes with a
 * separate calculation of the same slopes. Heights come from the blue byte, and a pixel's slope is
 * its height minus that of its left and upper neighbours, wrapping at the edges. In the result
 * blue holds the x tilt, green the y tilt and red the part along the face normal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/normal_map.h"

namespace {

// Signed ints, so that range checks below zero and sums with negative slopes behave as written.
struct Decoded {
    int red, green, blue, alpha;
};

Decoded decode(std::uint32_t w) {
    return Decoded{static_cast<int>((w >> 16) & 255), static_cast<int>((w >> 8) & 255),
                   static_cast<int>(w & 255), static_cast<int>(w >> 24)};
}

// The byte the map should hold for a slope component, straight from the
// definition with strength -100.
int expectedByte(int component, int dx, int dy) {
    // The length is doubled, negated and cut towards zero. A step of 4 gives n = -200, then 1024 /
    // -200 = -5 and a byte of 122; a flat pixel's red is -25600 / -200 + 127 = 255.
    int n = static_cast<int>(-2.0 * std::sqrt(double(dx * dx + dy * dy + 10000)));
    return (256 * component) / n + 127;
}

}  // namespace

TEST(NormalMap, FlatHeightsPointStraightAlongTheFaceNormal) {
    std::vector<std::uint32_t> heights(16 * 8, 0xFF123456u), out(16 * 8);
    makeNormalMapPixels(heights.data(), 16, 8, normalMapStrength, out.data());
    for (std::uint32_t w : out) EXPECT_EQ(w, 0x00FF7F7Fu);
}

TEST(NormalMap, OnlyTheBlueByteIsHeight) {
    std::vector<std::uint32_t> heights(8 * 8), out(8 * 8);
    // The low byte of the product is zero for each i, so the height is flat although the other
    // bytes change.
    for (int i = 0; i < 64; ++i) heights[i] = static_cast<std::uint32_t>(i * 0x01010100);  // red/green/alpha vary
    makeNormalMapPixels(heights.data(), 8, 8, normalMapStrength, out.data());
    for (std::uint32_t w : out) EXPECT_EQ(w, 0x00FF7F7Fu);
}

TEST(NormalMap, SlopeAlongXTiltsBlueAndWrapsAtTheLeftEdge) {
    const int w = 64, h = 4;
    // At 64 columns the highest value is 4 * 63 = 252, which still fits the blue byte; a wider
    // ramp would wrap.
    std::vector<std::uint32_t> heights(w * h), out(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) heights[y * w + x] = static_cast<std::uint32_t>(4 * x);
    makeNormalMapPixels(heights.data(), w, h, normalMapStrength, out.data());
    struct Case {
        int x, dx;
    } cases[] = {{10, 4}, {63, 4}, {0, -252}};  // column 0 compares with column 63
    for (const Case& c : cases) {
        Decoded d = decode(out[2 * w + c.x]);
        EXPECT_EQ(d.blue, expectedByte(c.dx, c.dx, 0)) << "x " << c.x;
        EXPECT_EQ(d.green, 127);
        EXPECT_EQ(d.red, expectedByte(-100, c.dx, 0));
        EXPECT_EQ(d.alpha, 0);
    }
    // A rising height turns the normal against the slope.
    EXPECT_LT(decode(out[2 * w + 10]).blue, 127);
    EXPECT_GT(decode(out[2 * w + 0]).blue, 127);
}

TEST(NormalMap, SlopeAlongYTiltsGreenAndWrapsAtTheTopRow) {
    const int w = 4, h = 32;
    std::vector<std::uint32_t> heights(w * h), out(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) heights[y * w + x] = static_cast<std::uint32_t>(7 * y);
    makeNormalMapPixels(heights.data(), w, h, normalMapStrength, out.data());
    Decoded middle = decode(out[5 * w + 1]);
    EXPECT_EQ(middle.green, expectedByte(7, 0, 7));
    EXPECT_EQ(middle.blue, 127);
    Decoded top = decode(out[0 * w + 1]);
    // Row 0 is compared with row 31, whose height is 217, so the step is -217 and the byte 116 +
    // 127 = 243.
    EXPECT_EQ(top.green, expectedByte(-7 * 31, 0, -7 * 31));
}

TEST(NormalMap, EveryByteStaysInRangeForTheSteepestSteps) {
    const int w = 2, h = 2;
    // A checkerboard makes both neighbours of a pixel differ by 255. The formula then gives 127 -
    // 87 = 40 or 127 + 87 = 214 for the tilts and 161 for red.
    std::uint32_t heights[4] = {0, 255, 255, 0}, out[4];
    makeNormalMapPixels(heights, w, h, normalMapStrength, out);
    for (std::uint32_t word : out) {
        Decoded d = decode(word);
        for (int v : {d.red, d.green, d.blue}) {
            EXPECT_GE(v, 0);
            EXPECT_LE(v, 255);
        }
        EXPECT_GE(d.red, 127) << "the normal never turns past the face plane";
    }
}
