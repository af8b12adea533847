// The bilinear sampler with its 255-based weights, and the two warps built on it.
#include <gtest/gtest.h>

#include "texgen_support.h"

namespace {

std::vector<std::uint32_t> blankImage() { return std::vector<std::uint32_t>(texturePixelCount, 0); }

}  // namespace

TEST(SampleBilinear, WholePixelsOfWhiteGive253) {
    std::vector<std::uint32_t> white(texturePixelCount, 0x00FFFFFFu);
    for (int i = 0; i < 256; i += 17) {
        EXPECT_EQ(sampleFixed(white.data(), 256 * i, 256 * (255 - i)), 0x00FDFDFDu);
        EXPECT_EQ(sampleBilinear(white.data(), static_cast<float>(i), 3.0f), 0x00FDFDFDu);
    }
}

// One hot red pixel at each corner of the 2 x 2 cell read at fraction
// (64, 192): the four weights, worked out by hand from the byte rule.
TEST(SampleBilinear, EachCornerGetsItsOwnWeight) {
    struct Case {
        int hotX, hotY, x, y, expected;
    };
    const Case cases[] = {
        {0, 0, 64, 192, 46},                  // (255 - fx), (255 - fy)
        {1, 0, 64, 192, 15},                  // fx, (255 - fy)
        {0, 1, 64, 192, 142},                 // (255 - fx), fy
        {1, 1, 64, 192, 47},                  // fx, fy
        {255, 0, 255 * 256 + 64, 192, 46},    // right edge: x1 wraps to column 0
        {0, 0, 255 * 256 + 64, 192, 15},
        {255, 255, -256 + 64, -256 + 192, 46},  // negative positions wrap too
        {0, 0, 128, 128, 62},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> image = blankImage();
        image[(c.hotY << 8) | c.hotX] = 0x00FF0000u;
        std::uint32_t sample = sampleFixed(image.data(), c.x, c.y);
        EXPECT_EQ(sample, static_cast<std::uint32_t>(c.expected) << 16) << c.hotX << "," << c.hotY << " at " << c.x << "," << c.y;
    }
}

TEST(SampleBilinear, ChannelsDoNotBleedIntoEachOther) {
    std::vector<std::uint32_t> green(texturePixelCount, 0x0000FF00u);
    std::vector<std::uint32_t> redBlue(texturePixelCount, 0x00FF00FFu);
    for (int x = -300; x < 256 * 3; x += 37) {
        for (int y = -300; y < 256 * 3; y += 41) {
            std::uint32_t g = sampleFixed(green.data(), x, y), rb = sampleFixed(redBlue.data(), x, y);
            ASSERT_EQ(g & 0xFFFF00FFu, 0u);
            ASSERT_GE((g >> 8) & 255, 250u);
            ASSERT_EQ(rb & 0xFF00FF00u, 0u);
            ASSERT_EQ(rb >> 16, rb & 255);
            ASSERT_GE(rb & 255, 250u);
        }
    }
}

// Float positions convert in the current rounding mode, toward minus
// infinity in the saver: neither truncation nor rounding to nearest.
TEST(SampleBilinear, FloatPositionsRoundInTheCurrentMode) {
    std::vector<std::uint32_t> image = blankImage();
    image[0] = 0x000000FFu;
    image[1] = 0x00FF0000u;
    image[255] = 0x0000FF00u;
    RoundingScope downward(FE_DOWNWARD);
    // 256 x 0.3935 = 100.7: floor 100, nearest 101.
    EXPECT_EQ(sampleBilinear(image.data(), 0.3935f, 0.0f), sampleFixed(image.data(), 100, 0));
    EXPECT_NE(sampleFixed(image.data(), 100, 0), sampleFixed(image.data(), 101, 0));
    // 256 x -0.3915 = -100.2: floor -101, nearest and truncation -100.
    EXPECT_EQ(sampleBilinear(image.data(), -0.3915f, 0.0f), sampleFixed(image.data(), -101, 0));
    EXPECT_NE(sampleFixed(image.data(), -101, 0), sampleFixed(image.data(), -100, 0));
}

TEST(Displace, ZeroScalesDarkenLikeTheSamplerAndWholeShiftsMoveThePicture) {
    GeneratorPtr g = makeGenerator();
    fillLayer(*g, 0, 0x00FFFFFFu);
    displace(*g, 0, 1, 0, 0, 1, 1, 0);
    for (std::uint32_t w : g->layers[0]) ASSERT_EQ(w, 0x00FDFDFDu);

    // Uniform drive of 128 at scale 128 moves by exactly 64 pixels.
    for (int i = 0; i < texturePixelCount; ++i) g->layers[0][i] = static_cast<std::uint32_t>(i * 2654435761u) & 0x00FFFFFFu;
    std::vector<std::uint32_t> before(g->layers[0], g->layers[0] + texturePixelCount);
    fillLayer(*g, 1, 0x00808000u);
    displace(*g, 0, 1, 0, 128, 1, 1, 128);
    for (int y = 0; y < 256; y += 5)
        for (int x = 0; x < 256; x += 3)
            ASSERT_EQ(g->layers[0][(y << 8) | x], sampleFixed(before.data(), 256 * (x + 64), 256 * (y + 64))) << x << "," << y;
}

TEST(Displace, ReadsTheTargetLayerUnchangedWhenItDrivesItself) {
    GeneratorPtr g = makeGenerator();
    // Red drives x by red x 255 / 256 pixels: the result must come from the
    // old picture everywhere, never from pixels already moved.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) g->layers[0][(y << 8) | x] = static_cast<std::uint32_t>((x * 7 + y) & 255) << 16;
    std::vector<std::uint32_t> before(g->layers[0], g->layers[0] + texturePixelCount);
    displace(*g, 0, 0, 0, 255, 0, 1, 0);
    for (int y = 0; y < 256; y += 7)
        for (int x = 0; x < 256; x += 5) {
            int drive = redAt(before.data(), x, y);
            ASSERT_EQ(g->layers[0][(y << 8) | x], sampleFixed(before.data(), 256 * x + drive * 255, 256 * y));
        }
}

TEST(SineWarp, ShiftsRowsByTheSineAndColumnsByTheCosine) {
    GeneratorPtr g = makeGenerator();
    for (int i = 0; i < texturePixelCount; ++i) g->layers[0][i] = static_cast<std::uint32_t>(i * 40503u) & 0x00FFFFFFu;
    std::vector<std::uint32_t> before(g->layers[0], g->layers[0] + texturePixelCount);
    RoundingScope downward(FE_DOWNWARD);
    // Frequency 64 with phase 1: row 0 sits at sin(pi/2) = 1, so it moves by
    // the whole amplitude of 5 pixels; the vertical amplitude is 0.
    sineWarp(*g, 0, 64, 0, 5, 0, 1, 0);
    for (int x = 0; x < 256; ++x) ASSERT_EQ(g->layers[0][x], sampleFixed(before.data(), 256 * (x + 5), 0)) << x;
    // Zero amplitudes resample in place, which darkens like the sampler.
    fillLayer(*g, 1, 0x00FFFFFFu);
    sineWarp(*g, 1, 3, 3, 0, 0, 0, 0);
    for (std::uint32_t w : g->layers[1]) ASSERT_EQ(w, 0x00FDFDFDu);
}
