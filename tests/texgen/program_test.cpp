// The interpreter: header, count byte, skipped and unknown operations, the
// mask block of opcode 40 and the progress counters.
#include <gtest/gtest.h>

#include <cstring>

#include "texgen_support.h"

namespace {

using Op = std::vector<std::uint8_t>;

// Byte 0 is the opcode and byte 1 the target layer; the other seven are arguments.
const Op plaidRed = {2, 0, 3, 5, 0, 0, 0, 0, 0};    // sinePlaid into layer 0 red
const Op noiseGreen = {1, 0, 1, 0, 1, 2, 3, 4, 0};  // fractalNoise into layer 0 green

std::vector<float> progressSeen;
void recordProgress(float fraction) { progressSeen.push_back(fraction); }

bool allZero(const std::uint32_t* image) {
    for (int i = 0; i < texturePixelCount; ++i)
        if (image[i] != 0) return false;
    return true;
}

// Runs one program on a fresh generator; out starts filled with a marker.
struct ProgramRun {
    GeneratorPtr g = makeGenerator();
    // The marker separates an image left unwritten from one written as zeros. Members are
    // initialised before the constructor body, so the buffer is ready when the program runs.
    std::vector<std::uint32_t> out = std::vector<std::uint32_t>(texturePixelCount, 0xDEADBEEFu);
    explicit ProgramRun(const std::vector<std::uint8_t>& bytes) { runTextureProgram(*g, asProgram(bytes), out.data()); }
};

}  // namespace

TEST(RunTextureProgram, CountByteIsSigned) {
    struct Case {
        int countByte;
        int expectedDone;
    };
    // As signed bytes, 128 is -128 and 255 is -1, so both run nothing, like 0. The image is still
    // written then: its marker gives way to zeros. A count of 1 ignores the second operation.
    const Case cases[] = {{0, 0}, {128, 0}, {255, 0}, {1, 1}, {2, 2}};
    for (const Case& c : cases) {
        ProgramRun run(makeProgram(c.countByte, {plaidRed, noiseGreen}));
        EXPECT_EQ(run.g->doneOperations, c.expectedDone) << c.countByte;
        EXPECT_EQ(allZero(run.out.data()), c.expectedDone == 0) << c.countByte;
    }
}

TEST(RunTextureProgram, TargetLayerAboveThreeIsSkippedButCounted) {
    // Layers 0 to 3 exist, so 4 is the first value out of range and 255 the largest a byte can
    // hold.
    Op plaidLayer4 = plaidRed;
    plaidLayer4[1] = 4;
    Op plaidLayer255 = plaidRed;
    plaidLayer255[1] = 255;
    ProgramRun run(makeProgram(2, {plaidLayer4, plaidLayer255}));
    EXPECT_EQ(run.g->doneOperations, 2);
    EXPECT_TRUE(allZero(run.out.data()));
    for (int layer = 0; layer < 4; ++layer) EXPECT_TRUE(allZero(run.g->layers[layer])) << layer;
}

TEST(RunTextureProgram, UnknownOpcodesDoNothing) {
    ProgramRun reference(makeProgram(1, {plaidRed}));
    for (int opcode : {0, 4, 6, 11, 20, 38, 41, 99, 255}) {
        // Nonzero arguments would leave a trace if the opcode drew anything. Placing it before and
        // after the plaid also shows that an unknown operation still takes up nine bytes.
        Op unknown = {static_cast<std::uint8_t>(opcode), 0, 1, 2, 3, 4, 5, 6, 7};
        ProgramRun run(makeProgram(3, {unknown, plaidRed, unknown}));
        EXPECT_EQ(run.g->doneOperations, 3) << opcode;
        EXPECT_TRUE(imagesEqual(run.out.data(), reference.out.data())) << opcode;
    }
}

// The mask after opcode 40 is filled with bytes that would draw if they
// were read as operations.
TEST(RunTextureProgram, StepsOverTheMaskOfOpcode40) {
    // The count is 2 although only one operation is given; the second is appended after the mask,
    // at byte 4 + 9 + 8192 = 8205.
    std::vector<std::uint8_t> bytes = makeProgram(2, {{40, 0, 0, 0, 0, 0, 0, 0, 0}});
    // 8192 is 910 * 9 + 2, so a reader that took the mask for operations would also reach the real
    // one out of step.
    for (int i = 0; i < 8192; ++i) bytes.push_back(plaidRed[i % 9]);
    bytes.insert(bytes.end(), noiseGreen.begin(), noiseGreen.end());
    ProgramRun run(bytes);
    ProgramRun reference(makeProgram(1, {noiseGreen}));
    EXPECT_EQ(run.g->doneOperations, 2);
    EXPECT_TRUE(imagesEqual(run.out.data(), reference.out.data()));
}

TEST(RunTextureProgram, WrongHeaderLeavesTheImageUnwritten) {
    std::vector<std::uint8_t> bytes = makeProgram(1, {plaidRed});
    for (int letter = 0; letter < 3; ++letter) {
        std::vector<std::uint8_t> damaged = bytes;
        // Flipping this bit only changes the case of an ASCII letter, 'V' to 'v', so the header
        // match must be case sensitive.
        damaged[letter] ^= 0x20;
        ProgramRun run(damaged);
        EXPECT_EQ(run.out[0], 0xDEADBEEFu);
        EXPECT_EQ(run.out[texturePixelCount - 1], 0xDEADBEEFu);
        EXPECT_EQ(run.g->doneOperations, 0);
    }
    // Two bytes cannot hold the header and the count, so the program must be turned down on its
    // size.
    ProgramRun tooShort(std::vector<std::uint8_t>{'V', 'R'});
    EXPECT_EQ(tooShort.out[0], 0xDEADBEEFu);
}

// A count byte larger than the program is stopped at the last whole
// operation instead of reading past the end.
TEST(RunTextureProgram, ProgramShorterThanItsCountStopsAtItsEnd) {
    // With two stray bytes the program is 4 + 9 + 2 = 15 bytes long, while a second operation
    // would need 22. doneOperations therefore ends at 1, not at the 5 the header claims.
    std::vector<std::uint8_t> bytes = makeProgram(5, {plaidRed});
    bytes.push_back(noiseGreen[0]);
    bytes.push_back(noiseGreen[1]);
    ProgramRun run(bytes);
    ProgramRun reference(makeProgram(1, {plaidRed}));
    EXPECT_EQ(run.g->doneOperations, 1);
    EXPECT_TRUE(imagesEqual(run.out.data(), reference.out.data()));
}

// Both programs share one generator. The plaid writes red only, so any green in the second image
// would be noise left over from the first.
TEST(RunTextureProgram, EveryProgramStartsFromClearedLayers) {
    GeneratorPtr g = makeGenerator();
    std::vector<std::uint32_t> first(texturePixelCount), second(texturePixelCount);
    std::vector<std::uint8_t> noise = makeProgram(1, {noiseGreen});
    std::vector<std::uint8_t> plaid = makeProgram(1, {plaidRed});
    runTextureProgram(*g, asProgram(noise), first.data());
    runTextureProgram(*g, asProgram(plaid), second.data());
    for (int i = 0; i < texturePixelCount; ++i) ASSERT_EQ(second[i] & 0x0000FF00u, 0u);
}

TEST(RunTexturePrograms, ReportsProgressAfterEveryOperation) {
    // The second operation has an unknown opcode and a layer out of range, yet it must still
    // report progress.
    std::vector<std::uint8_t> a = makeProgram(2, {plaidRed, {4, 5, 0, 0, 0, 0, 0, 0, 0}});
    std::vector<std::uint8_t> skipped = makeProgram(1, {plaidRed});
    skipped[0] = 'X';
    std::vector<std::uint8_t> b = makeProgram(3, {plaidRed, plaidRed, plaidRed});
    // The entry with a null pointer ends the list.
    const TextureProgram programs[] = {asProgram(a), asProgram(skipped), asProgram(b), {nullptr, 0}};
    progressSeen.clear();
    ImageSet images(runTexturePrograms(programs, recordProgress), 3);
    // Every count byte counts toward the total, the skipped program's too.
    ASSERT_EQ(progressSeen.size(), 5u);
    // The total is 2 + 1 + 3 = 6 but only five operations run, so the reports go from 1/6 to 5/6
    // and stop short of 1.
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(progressSeen[i], (i + 1) / 6.0f);
    // In a full run the image of a skipped program comes out as zeros.
    EXPECT_TRUE(allZero(images[1]));
    EXPECT_FALSE(allZero(images[0]));
    // Repeating the same plaid writes the same values again, so three passes equal one.
    EXPECT_TRUE(imagesEqual(images[0], images[2]));
}
