// The 23 built-in programs and the images they make.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sha256.h"
#include "texgen_support.h"

namespace {

const std::uint8_t* operation(int image, int step) { return textureProgramTable[image].bytes + 4 + 9 * step; }

// All 23 images as the saver makes them: under rounding toward minus infinity.
ImageSet runBuiltIns() {
    RoundingScope downward(FE_DOWNWARD);
    return ImageSet(runTexturePrograms(textureProgramTable, nullptr), textureImageCount);
}

std::string imageDigest(const std::uint32_t* image) {
    std::vector<unsigned char> bytes(4 * texturePixelCount);
    for (int i = 0; i < texturePixelCount; ++i)
        for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<unsigned char>(image[i] >> (8 * b));
    return sha256Hex(bytes.data(), bytes.size());
}

}  // namespace

TEST(Sha256, KnownDigests) {
    EXPECT_EQ(sha256Hex("", 0), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex("abc", 3), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const char* twoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    EXPECT_EQ(sha256Hex(twoBlocks, std::strlen(twoBlocks)),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(TextureProgramTable, ProgramsAreWellFormed) {
    ASSERT_EQ(countTexturePrograms(textureProgramTable), textureImageCount);
    for (int i = 0; i < textureImageCount; ++i) {
        TextureProgram p = textureProgramTable[i];
        ASSERT_GE(p.size, 4) << i;
        EXPECT_EQ(std::memcmp(p.bytes, "VRZ", 3), 0) << i;
        int count = static_cast<std::int8_t>(p.bytes[3]);
        EXPECT_GT(count, 0) << i;
        EXPECT_EQ(p.size, 4 + 9 * count) << i;
        for (int step = 0; step < count; ++step) {
            const std::uint8_t* op = operation(i, step);
            EXPECT_LE(op[1], 2) << "image " << i << " step " << step + 1;
            EXPECT_NE(op[0], 40) << "image " << i << " step " << step + 1;
        }
    }
}

TEST(TextureProgramTable, SharedProgramsAreOneByteString) {
    const int groups[][5] = {{4, 6, 18, -1, -1}, {8, 10, 12, 14, 16}, {9, 11, 13, 15, 17}};
    for (const auto& group : groups)
        for (int i : group)
            if (i >= 0) { EXPECT_EQ(textureProgramTable[i].bytes, textureProgramTable[group[0]].bytes) << i; }
    const int own[] = {0, 1, 2, 3, 5, 7, 19, 20, 21, 22};
    for (int a : own)
        for (int b = 0; b < textureImageCount; ++b)
            if (a != b) { EXPECT_NE(textureProgramTable[a].bytes, textureProgramTable[b].bytes) << a << " " << b; }
}

// Programs that begin with another program's steps repeat them byte for byte.
TEST(TextureProgramTable, SharedBeginningsMatch) {
    struct Case {
        int image, from, steps;
    };
    const Case cases[] = {{1, 0, 23}, {3, 2, 10}, {5, 4, 12}, {7, 4, 11}, {19, 4, 12}, {9, 8, 11}, {21, 8, 9}};
    for (const Case& c : cases)
        EXPECT_EQ(std::memcmp(operation(c.image, 0), operation(c.from, 0), 9 * c.steps), 0) << c.image;
}

TEST(BuiltInTextures, SharedProgramsGiveIdenticalImagesAndEveryTopByteIsZero) {
    ImageSet images = runBuiltIns();
    for (int i = 0; i < textureImageCount; ++i)
        for (int p = 0; p < texturePixelCount; ++p) ASSERT_EQ(images[i][p] >> 24, 0u) << "image " << i << " pixel " << p;
    // The programs in between leave nothing behind in the work layers.
    for (int i : {6, 18}) EXPECT_TRUE(imagesEqual(images[i], images[4])) << i;
    for (int i : {10, 12, 14, 16}) EXPECT_TRUE(imagesEqual(images[i], images[8])) << i;
    for (int i : {11, 13, 15, 17}) EXPECT_TRUE(imagesEqual(images[i], images[9])) << i;
    EXPECT_FALSE(imagesEqual(images[8], images[9]));
}

// Images 5, 7 and 19 are image 4's program cut short, with one colour ramp
// of layer 0 by its red channel.
TEST(BuiltInTextures, PlaidColoursAreImage4WithTheirOwnLastRamp) {
    struct Case {
        int image, steps, redLow, redHigh, greenLow, greenHigh, blueLow, blueHigh;
    };
    const Case cases[] = {
        {5, 12, 15, 52, 98, 196, 255, 190}, {7, 11, 193, 255, 195, 255, 193, 255}, {19, 12, 0, 151, 192, 255, 0, 0}};
    ImageSet images = runBuiltIns();
    RoundingScope downward(FE_DOWNWARD);
    GeneratorPtr g = makeGenerator();
    std::vector<std::uint32_t> unused(texturePixelCount);
    for (const Case& c : cases) {
        std::vector<std::uint8_t> cut(textureProgramTable[4].bytes, textureProgramTable[4].bytes + 4 + 9 * c.steps);
        cut[3] = static_cast<std::uint8_t>(c.steps);
        runTextureProgram(*g, asProgram(cut), unused.data());
        paletteRamp(*g, 0, 0, c.redLow, c.redHigh, c.greenLow, c.greenHigh, c.blueLow, c.blueHigh);
        EXPECT_TRUE(imagesEqual(g->layers[0], images[c.image])) << c.image;
        EXPECT_FALSE(imagesEqual(images[c.image], images[4])) << c.image;
    }
}

TEST(BuiltInTextures, ParallelRunIsBitIdentical) {
    ImageSet serial = runBuiltIns();
    RoundingScope downward(FE_DOWNWARD);
    for (int threads : {2, 5, 23}) {
        ImageSet parallel(runTextureProgramsParallel(textureProgramTable, threads), textureImageCount);
        for (int i = 0; i < textureImageCount; ++i) EXPECT_TRUE(imagesEqual(serial[i], parallel[i])) << threads << " " << i;
    }
}

// Begun on workers while the caller is still in its own rounding mode (as
// the host opens its window), the images are made in the mode given.
TEST(BuiltInTextures, BackgroundRunTakesTheModeItIsGiven) {
    ImageSet serial = runBuiltIns();
    RoundingScope nearest(FE_TONEAREST);
    startBuiltInTextures(FE_DOWNWARD);
    ImageSet background(generateBuiltInTextures(), textureImageCount);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    for (int i = 0; i < textureImageCount; ++i) EXPECT_TRUE(imagesEqual(serial[i], background[i])) << i;
}

// Golden digests of the 23 images under rounding toward minus infinity.
// They pin every rule of the generator and the program bytes: any change
// to the arithmetic shows here. A digest may legitimately change when a
// rule is deliberately corrected, or when the platform's libm evaluates a
// sine, cosine or square root differently within rounding error (only the
// float rules are exposed to that: sineWarp's coordinates above all). Look
// at the dumped images (kelvanto --dump-textures) before accepting new ones.
TEST(BuiltInTextures, GoldenDigests) {
    const char* expected[textureImageCount] = {
#include "golden_digests.inc"
    };
    ImageSet images = runBuiltIns();
    for (int i = 0; i < textureImageCount; ++i) EXPECT_EQ(imageDigest(images[i]), expected[i]) << "image " << i;
}
