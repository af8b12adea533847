#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "audio/effect_images.h"
#include "platform/gsm_decode.h"
#include "platform/portable/gsm_software.h"

namespace {

// Both decoders over the same blocks; the first differing sample, or -1.
int firstDifference(const unsigned char* data, int blocks) {
    if (blocks <= 0) return -1;  // no sizes below zero, which GCC 12 warns of at the LTO link
    std::vector<std::int16_t> reference(static_cast<size_t>(blocks) * gsmBlockSamples);
    std::vector<std::int16_t> software(reference.size(), 12345);
    EXPECT_TRUE(decodeGsmBlocks(data, blocks, reference.data()));
    EXPECT_TRUE(decodeGsmBlocksInSoftware(data, blocks, software.data()));
    for (size_t i = 0; i < reference.size(); ++i)
        if (reference[i] != software[i]) return static_cast<int>(i);
    return -1;
}

}  // namespace

TEST(GsmSoftware, BuiltinEffectsDecodeLikeLibgsm) {
    for (int sample = 0; sample < effectSampleCount; ++sample) {
        SCOPED_TRACE(sample);
        EffectImage image = builtinEffectImage(sample);
        ASSERT_GT(image.size, 60u);
        // Data from byte 60, whole blocks only.
        int blocks = static_cast<int>((image.size - 60) / gsmBlockBytes);
        ASSERT_GT(blocks, 0);
        EXPECT_EQ(firstDifference(image.bytes + 60, blocks), -1);
    }
}

// Arbitrary bits reach every parameter value, the long-term lags outside
// 40..120 and the saturating paths that real speech rarely touches.
TEST(GsmSoftware, ArbitraryBitsDecodeLikeLibgsm) {
    constexpr int blocks = 400;
    std::vector<unsigned char> data(static_cast<size_t>(blocks) * gsmBlockBytes);
    std::uint32_t x = 2463534242u;
    for (unsigned char& byte : data) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        byte = static_cast<unsigned char>(x);
    }
    EXPECT_EQ(firstDifference(data.data(), blocks), -1);
}
