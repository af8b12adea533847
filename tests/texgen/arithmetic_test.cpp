// The integer tables and hashes every texture depends on.
#include <gtest/gtest.h>

#include "texgen_support.h"

TEST(ToneTable, RowsScaleDownThenLiftTowardWhite) {
    buildToneTable();
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(toneTable[0][v], 0) << v;
        EXPECT_EQ(toneTable[127][v], v) << v;
        EXPECT_EQ(toneTable[128][v], v) << v;
        EXPECT_EQ(toneTable[255][v], v == 255 ? 255 : 254) << v;
    }
    struct Case {
        int row, value, expected;
    };
    // Row 172 lifts 0 to 2 * (172 - 128) = 88 and keeps 255. The rows below 127 match value * row
    // / 127 cut to an integer: 200 * 103 / 127 = 162.2 gives 162.
    const Case cases[] = {
        {172, 0, 88}, {172, 1, 88}, {172, 100, 153}, {172, 128, 171}, {172, 200, 219}, {172, 255, 255},
        {64, 255, 128}, {64, 127, 64}, {1, 254, 2}, {103, 200, 162},
    };
    for (const Case& c : cases) EXPECT_EQ(toneTable[c.row][c.value], c.expected) << c.row << " " << c.value;
}

TEST(ToneTable, EveryRowIsMonotonic) {
    buildToneTable();
    for (int k = 0; k < 256; ++k)
        for (int v = 1; v < 256; ++v) EXPECT_LE(toneTable[k][v - 1], toneTable[k][v]) << k << " " << v;
}

TEST(LatticeHash, LowBytesForBothSeeds) {
    // The first byte is the highest: 25 * 2^24 + 21 * 2^16 + 210 * 2^8 + 193 = 420860609.
    std::int32_t seed = seedFromBytes(25, 21, 210, 193);
    EXPECT_EQ(seed, 420860609);
    const int zeroSeed[] = {1, 50, 184, 233};
    const int givenSeed[] = {68, 2, 171, 149};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(latticeHash(0, i) & 255, zeroSeed[i]) << i;
        EXPECT_EQ(latticeHash(seed, i) & 255, givenSeed[i]) << i;
    }
}

TEST(LatticeHash, SeedBytesFormASignedWord) {
    EXPECT_EQ(seedFromBytes(255, 255, 255, 255), -1);
    // A first byte of 128 sets the sign bit, so the word is negative.
    EXPECT_EQ(seedFromBytes(128, 0, 0, 1), static_cast<std::int32_t>(0x80000001u));
    EXPECT_EQ(seedFromBytes(0, 0, 1, 0), 256);
}

TEST(OctaveWeight, StartsAtZeroAndIsExactlyHalfWayAtTheMiddle) {
    // Weights count in 256ths, so 128 is one half and 256 is never reached. The loop starts at 2
    // because a spacing of 1 has no middle: s / 2 would be 0, which must weigh 0.
    for (int s = 2; s <= 128; s *= 2) {
        EXPECT_EQ(octaveWeight(0, s), 0) << s;
        EXPECT_EQ(octaveWeight(s / 2, s), 128) << s;
        for (int j = 1; j < s; ++j) EXPECT_GE(octaveWeight(j, s), octaveWeight(j - 1, s)) << s << " " << j;
        EXPECT_LT(octaveWeight(s - 1, s), 256) << s;
    }
    EXPECT_EQ(octaveWeight(0, 1), 0);
}
