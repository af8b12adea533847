// The opcode routines on small, hand-checkable layers.
#include <gtest/gtest.h>

#include <cmath>

#include "texgen_support.h"

namespace {

std::uint32_t word(int r, int g, int b) { return (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b); }

int channelAt(const TextureGenerator& g, int layer, int x, int y, int channel) {
    return (g.layers[layer][((y & 255) << 8) | (x & 255)] >> (16 - 8 * channel)) & 255;
}

void expectUniform(const TextureGenerator& g, int layer, std::uint32_t expected) {
    for (int i = 0; i < texturePixelCount; ++i) ASSERT_EQ(g.layers[layer][i], expected) << "pixel " << i;
}

}  // namespace

TEST(Blur, UniformLayerIsUnchanged) {
    GeneratorPtr g = makeGenerator();
    fillLayer(*g, 0, word(255, 7, 128));
    blur(*g, 0, 5);
    expectUniform(*g, 0, word(255, 7, 128));
}

// An impulse shows the kernel, the wrap and that a pass reads only the old
// layer (an in-place pass would smear the impulse along the rows).
TEST(Blur, ImpulseSpreadsOnePixelPerPassAcrossTheWrap) {
    GeneratorPtr g = makeGenerator();
    g->layers[0][0] = word(255, 255, 80);
    blur(*g, 0, 1);
    EXPECT_EQ(g->layers[0][0], word(127, 127, 40));
    for (auto [x, y] : {std::pair{1, 0}, {255, 0}, {0, 1}, {0, 255}}) EXPECT_EQ(g->layers[0][(y << 8) | x], word(31, 31, 10));
    EXPECT_EQ(g->layers[0][(1 << 8) | 1], 0u);
    EXPECT_EQ(g->layers[0][2], 0u);
    blur(*g, 0, 1);
    EXPECT_EQ(channelAt(*g, 0, 2, 0, 0), 31 >> 3);
    EXPECT_EQ(channelAt(*g, 0, 1, 1, 0), (31 + 31) >> 3);
}

TEST(Emboss, UniformGives128AndAStepGivesItsSlope) {
    GeneratorPtr g = makeGenerator();
    fillLayer(*g, 0, word(3, 200, 255));
    emboss(*g, 0);
    expectUniform(*g, 0, word(128, 128, 128));

    // Column 10 red: the column to its left sees +3 x 255, the right -3 x 255.
    fillLayer(*g, 1, 0);
    for (int y = 0; y < 256; ++y) g->layers[1][(y << 8) | 10] = word(255, 0, 20);
    emboss(*g, 1);
    EXPECT_EQ(g->layers[1][(40 << 8) | 9], word(255, 128, 128 + 60));
    EXPECT_EQ(g->layers[1][(40 << 8) | 11], word(0, 128, 128 - 60));
    EXPECT_EQ(g->layers[1][(40 << 8) | 10], word(128, 128, 128));
    EXPECT_EQ(g->layers[1][(40 << 8) | 200], word(128, 128, 128));
}

TEST(Emboss, WrapsAtTheLeftEdge) {
    GeneratorPtr g = makeGenerator();
    g->layers[0][(5 << 8) | 0] = word(10, 0, 0);
    emboss(*g, 0);
    EXPECT_EQ(channelAt(*g, 0, 255, 4, 0), 138);
    EXPECT_EQ(channelAt(*g, 0, 1, 6, 0), 118);
    EXPECT_EQ(channelAt(*g, 0, 1, 7, 0), 128);
}

TEST(Contrast, GainIn32ndsAboutTheMiddle) {
    struct Case {
        int gain, value, expected;
    };
    const Case cases[] = {
        {32, 0, 1},   {32, 1, 1},     {32, 127, 127}, {32, 200, 200}, {32, 255, 255}, {64, 100, 72},
        {64, 200, 255}, {64, 0, 1},   {16, 0, 64},    {16, 255, 191}, {0, 37, 128},    {255, 129, 135},
        {79, 140, 157}, {255, 127, 121},
    };
    GeneratorPtr g = makeGenerator();
    for (const Case& c : cases) {
        fillLayer(*g, 0, word(c.value, c.value, c.value));
        contrast(*g, 0, c.gain);
        EXPECT_EQ(g->layers[0][123], word(c.expected, c.expected, c.expected)) << c.gain << " " << c.value;
    }
    // Gain 32 keeps every value but 0.
    for (int v = 1; v < 256; ++v) {
        fillLayer(*g, 0, word(v, 0, v));
        contrast(*g, 0, 32);
        ASSERT_EQ(g->layers[0][77], word(v, 1, v));
    }
}

TEST(LinearRemap, MapsOntoTheEndsAndEqualEndsGiveTheLowEnd) {
    struct Case {
        int low, high, value, expected;
    };
    const Case cases[] = {
        {0, 139, 255, 138}, {0, 139, 0, 0},   {0, 33, 128, 16},   {200, 100, 255, 100},
        {200, 100, 0, 200}, {136, 255, 255, 254}, {77, 77, 0, 77}, {77, 77, 255, 77},
    };
    GeneratorPtr g = makeGenerator();
    for (const Case& c : cases) {
        fillLayer(*g, 0, word(9, c.value, 250));
        linearRemap(*g, 0, 1, c.low, c.high);
        EXPECT_EQ(g->layers[0][5], word(9, c.expected, 250)) << c.low << ".." << c.high << " " << c.value;
    }
    for (int v = 0; v < 256; ++v) {
        fillLayer(*g, 0, word(0, 0, v));
        linearRemap(*g, 0, 2, 42, 42);
        ASSERT_EQ(channelAt(*g, 0, 3, 3, 2), 42);
    }
}

TEST(CosineRemap, FoldsThroughWholeTurns) {
    struct Case {
        int frequency, value, expected;
    };
    // Half a turn is the single-precision pi, a little above pi: its cosine
    // lies just above -1, so the top of the fold is 253, not 254.
    const Case cases[] = {{1, 0, 0}, {1, 128, 253}, {1, 64, 127}, {2, 64, 253}, {2, 128, 0}, {0, 200, 0}, {1, 255, 0}};
    GeneratorPtr g = makeGenerator();
    for (const Case& c : cases) {
        fillLayer(*g, 0, word(c.value, 1, 2));
        cosineRemap(*g, 0, 0, c.frequency);
        EXPECT_EQ(g->layers[0][9], word(c.expected, 1, 2)) << c.frequency << " " << c.value;
    }
}

TEST(ToneCurve, MapsAllThreeBytesThroughOneRow) {
    GeneratorPtr g = makeGenerator();
    fillLayer(*g, 0, word(0, 128, 200));
    toneCurve(*g, 0, 172);
    expectUniform(*g, 0, word(88, 171, 219));
}

TEST(PaletteRamp, EntriesRunFromTheLowEndTowardTheHighEnd) {
    GeneratorPtr g = makeGenerator();
    for (int i = 0; i < 256; ++i) g->layers[0][i] = word(0, i, 0);
    paletteRamp(*g, 0, 1, 255, 0, 10, 20, 0, 255);
    EXPECT_EQ(g->layers[0][0], word(255, 10, 0));
    EXPECT_EQ(g->layers[0][1], word(254, 10, 0));  // trunc(255 - 255/256), not 255 - trunc(255/256)
    EXPECT_EQ(g->layers[0][128], word(127, 15, 127));
    EXPECT_EQ(g->layers[0][255], word(0, 19, 254));
}

TEST(HueSaturation, TurnsHueAndDrainsSaturation) {
    struct Case {
        std::uint32_t in;
        int hueStep, desaturation;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {word(255, 0, 0), 128, 0, word(0, 255, 255)},      // half a turn: red to cyan
        {word(0, 0, 255), 128, 0, word(255, 255, 0)},      // blue to yellow
        {word(100, 100, 100), 77, 13, word(100, 100, 100)},  // grey stays grey
        {word(200, 100, 50), 0, 255, word(200, 200, 200)},   // no saturation left: the value
        {word(0, 0, 0), 50, 50, word(0, 0, 0)},
    };
    GeneratorPtr g = makeGenerator();
    for (const Case& c : cases) {
        fillLayer(*g, 0, c.in);
        hueSaturation(*g, 0, c.hueStep, c.desaturation);
        EXPECT_EQ(g->layers[0][1000], c.expected) << std::hex << c.in << std::dec << " " << c.hueStep << " " << c.desaturation;
    }
    // No turn and no drain gives the colour back to within truncation.
    for (std::uint32_t in : {word(200, 100, 50), word(10, 250, 128), word(33, 66, 240)}) {
        fillLayer(*g, 0, in);
        hueSaturation(*g, 0, 0, 0);
        std::uint32_t out = g->layers[0][0];
        for (int shift : {16, 8, 0}) EXPECT_NEAR(int((out >> shift) & 255), int((in >> shift) & 255), 1) << std::hex << in;
    }
}

TEST(CopyChannelAndMultiply, ReplaceOnlyTheirBytes) {
    GeneratorPtr g = makeGenerator();
    fillLayer(*g, 0, word(1, 2, 3));
    fillLayer(*g, 2, word(40, 50, 60));
    copyChannel(*g, 0, 2, 2, 1);  // blue of layer 0 <- green of layer 2
    expectUniform(*g, 0, word(1, 2, 50));
    copyChannel(*g, 0, 1, 0, 0);  // within the layer: green <- red
    expectUniform(*g, 0, word(1, 1, 50));

    fillLayer(*g, 0, word(200, 255, 16));
    fillLayer(*g, 1, word(100, 255, 255));
    multiplyLayers(*g, 0, 1);
    expectUniform(*g, 0, word(78, 254, 15));
}

TEST(SinePlaid, ZeroFrequenciesGive127AndTheSinglePrecisionPiShows) {
    GeneratorPtr g = makeGenerator();
    RoundingScope downward(FE_DOWNWARD);
    sinePlaid(*g, 0, 0, 0, 9, 200, 1);
    expectUniform(*g, 0, word(0, 127, 0));
    // One column period. The single-precision pi lies above pi: at column
    // 128 the sine is just below zero and truncates to 126; at column 64 it
    // is just below 1 (rounded down), so the peak truncates to 189.
    sinePlaid(*g, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(channelAt(*g, 1, 0, 9, 0), 127);
    EXPECT_EQ(channelAt(*g, 1, 64, 9, 0), 189);
    EXPECT_EQ(channelAt(*g, 1, 128, 9, 0), 126);
    EXPECT_EQ(channelAt(*g, 1, 192, 9, 0), 64);
    int low = 255, high = 0;
    sinePlaid(*g, 2, 3, 5, 17, 4, 2);
    for (std::uint32_t w : g->layers[2]) low = std::min<int>(low, w & 255), high = std::max<int>(high, w & 255);
    EXPECT_GE(low, 1);
    EXPECT_LE(high, 253);
}

// Image 4 starts with sinePlaid(3, 3, 0, 0). On the diagonals x + y = 256
// and x - y = 128 the two sines would cancel with the true pi; with the
// single-precision pi (pi + d, d = 8.74e-8) the sum is left at about
// 63 * 6d * cos(3Ky) and -63 * 3d * cos(3Ky) respectively, 1e-5 to 3e-5 from
// 127, so the sign of that cosine decides 127 or 126. The expected values
// were checked with 200-bit arithmetic; float rounding on the way gets
// every one of these pixels wrong.
TEST(SinePlaid, CancellingDiagonalsFollowTheSinglePrecisionPi) {
    GeneratorPtr g = makeGenerator();
    RoundingScope downward(FE_DOWNWARD);
    sinePlaid(*g, 0, 3, 3, 0, 0, 0);
    struct Case {
        int x, y, expected;  // exact value - 127 in the comment
    };
    const Case cases[] = {
        {255, 1, 127},   // +3.30e-5
        {226, 30, 126},  // -1.97e-5
        {129, 1, 126},   // -1.65e-5
        {158, 30, 127},  // +9.84e-6
    };
    for (const Case& c : cases) EXPECT_EQ(channelAt(*g, 0, c.x, c.y, 0), c.expected) << c.x << " " << c.y;
}

TEST(CellDistance, NoPointsGive255AndOnePointGivesItsWrappedDistance) {
    GeneratorPtr g = makeGenerator();
    fillLayer(*g, 0, word(1, 2, 3));
    cellDistance(*g, 0, 1, 0, 200, seedFromBytes(1, 2, 3, 4));
    expectUniform(*g, 0, word(1, 255, 3));

    // Seed 0 puts the first point at (hash(0), hash(1)) = (1, 50). Scale 128
    // is 5 per pixel of distance.
    cellDistance(*g, 1, 0, 1, 128, 0);
    EXPECT_EQ(channelAt(*g, 1, 1, 50, 0), 0);
    EXPECT_EQ(channelAt(*g, 1, 4, 54, 0), 25);
    EXPECT_EQ(channelAt(*g, 1, 254, 54, 0), 25);  // across the left edge
    EXPECT_EQ(channelAt(*g, 1, 1, 40, 0), 50);
    EXPECT_EQ(channelAt(*g, 1, 1 + 128, 50, 0), 255);
}

TEST(CellDistance, NearestPointWins) {
    GeneratorPtr g = makeGenerator();
    std::int32_t seed = seedFromBytes(25, 21, 210, 193);
    cellDistance(*g, 0, 2, 43, 255, seed);
    // Every point lies at distance 0, and the field is the minimum over the points.
    for (int j = 0; j < 43; ++j) {
        int cx = latticeHash(seed, 2 * j) & 255, cy = latticeHash(seed, 2 * j + 1) & 255;
        EXPECT_EQ(channelAt(*g, 0, cx, cy, 2), 0) << j;
    }
    cellDistance(*g, 1, 2, 42, 255, seed);
    int larger = 0;
    for (int i = 0; i < texturePixelCount; ++i) {
        ASSERT_LE(g->layers[0][i] & 255, g->layers[1][i] & 255);
        larger += (g->layers[0][i] & 255) < (g->layers[1][i] & 255);
    }
    EXPECT_GT(larger, 0);
}

TEST(CubicNoise, SpacingZeroDoesNothingAndLatticePointsKeepTheirValues) {
    GeneratorPtr g = makeGenerator();
    fillLayer(*g, 0, word(5, 6, 7));
    cubicNoise(*g, 0, 0, 0, seedFromBytes(1, 2, 3, 4));
    expectUniform(*g, 0, word(5, 6, 7));

    std::int32_t seed = seedFromBytes(55, 38, 229, 65);
    cubicNoise(*g, 0, 1, 32, seed);
    int i = 0;
    for (int y = 0; y < 256; y += 32)
        for (int x = 0; x < 256; x += 32) {
            int h = latticeHash(seed, i++) & 255;
            ASSERT_EQ(channelAt(*g, 0, x, y, 1), static_cast<int>(h * 0.99609375f)) << x << "," << y;
        }
    EXPECT_EQ(channelAt(*g, 0, 17, 17, 0), 5);
    EXPECT_EQ(channelAt(*g, 0, 17, 17, 2), 7);
}

// Neighbouring pixels of a smooth noise differ little; pure per-pixel noise
// would differ by about 85 on average.
TEST(NoiseRoutines, AreSmoothAndTile) {
    GeneratorPtr g = makeGenerator();
    fractalNoise(*g, 0, 0, seedFromBytes(25, 21, 210, 193));
    cubicNoise(*g, 1, 0, 16, seedFromBytes(162, 7, 25, 140));
    for (int layer : {0, 1}) {
        long step = 0;
        int low = 255, high = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                int v = channelAt(*g, layer, x, y, 0);
                low = std::min(low, v), high = std::max(high, v);
                step += std::abs(v - channelAt(*g, layer, x + 1, y, 0)) + std::abs(v - channelAt(*g, layer, x, y + 1, 0));
            }
        EXPECT_LT(step / (2.0 * texturePixelCount), 6.0) << layer;
        EXPECT_GT(high - low, 60) << layer;
    }
}

TEST(FractalNoise, LatticeOriginSumsEveryOctave) {
    GeneratorPtr g = makeGenerator();
    // hash(0) & 255 is 68 under this seed; the octaves add 68 a / 256 for
    // a = 128 .. 1: 34 + 17 + 8 + 4 + 2 + 1 + 0 + 0.
    fractalNoise(*g, 0, 2, seedFromBytes(25, 21, 210, 193));
    EXPECT_EQ(channelAt(*g, 0, 0, 0, 2), 66);
    EXPECT_EQ(g->noiseSeed, 420860609);
}

TEST(Routines, OutOfRangeChannelsAndLayersChangeNothing) {
    GeneratorPtr g = makeGenerator();
    for (int layer = 0; layer < 4; ++layer) fillLayer(*g, layer, word(11, 22, 33 + layer));
    fractalNoise(*g, 0, 3, 1);
    sinePlaid(*g, 0, 1, 1, 0, 0, 3);
    cellDistance(*g, 0, 7, 5, 100, 1);
    cubicNoise(*g, 0, 3, 16, 1);
    displace(*g, 0, 4, 0, 10, 0, 0, 10);
    displace(*g, 0, 0, 3, 10, 0, 0, 10);
    copyChannel(*g, 0, 0, 9, 0);
    copyChannel(*g, 0, 3, 1, 0);
    multiplyLayers(*g, 0, 4);
    cosineRemap(*g, 0, 3, 1);
    linearRemap(*g, 0, 5, 0, 100);
    paletteRamp(*g, 0, 3, 0, 255, 0, 255, 0, 255);
    blur(*g, 4, 1);
    emboss(*g, 7);
    contrast(*g, 4, 100);
    for (int layer = 0; layer < 4; ++layer) expectUniform(*g, layer, word(11, 22, 33 + layer));
}
