/*
 * Decodes the built-in effect images and deliberately damaged copies of them, checking the result
 * code, length and rate. The images are WAV-style: a 60-byte header, then GSM blocks of 65 bytes
 * that each decode to 320 frames. Most damage is done to a private copy of sample 4, which holds
 * 21 blocks. The last test passes a damaged image through the whole effects set-up and checks that
 * no buffers remain.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/effect_image.h"
#include "audio/effect_images.h"
#include "audio/play_effect.h"
#include "audio/sound_effects.h"

namespace {

std::vector<unsigned char> builtinCopy(int sample) {
    EffectImage image = builtinEffectImage(sample);
    return std::vector<unsigned char>(image.bytes, image.bytes + image.size);
}

// Writes little-endian, as the header's fields are stored. The four bytes from at must already
// exist.
void put32(std::vector<unsigned char>& v, int at, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<unsigned char>(x >> (8 * i));
}

// The static buffer is overwritten by each call, so callers judge only the result code, frames and
// rate.
EffectImageError decode(const std::vector<unsigned char>& image, int* frames, int* rate) {
    static std::int16_t pcm[maxEffectFrames];
    return decodeEffectImage(image.data(), image.size(), pcm, frames, rate);
}

}  // namespace

TEST(EffectsImage, EveryBuiltinSampleDecodesWholeAndQuietAtTheEnds) {
    struct Expected { int rate, frames; };
    const Expected table[effectSampleCount] = {
        {44100, 8320}, {22050, 6400}, {44100, 8320}, {44100, 12800}, {44100, 6720}, {11025, 8960}, {44100, 8000},
    };
    static std::int16_t pcm[maxEffectFrames];
    for (int sample = 0; sample < effectSampleCount; ++sample) {
        SCOPED_TRACE(sample);
        EffectImage image = builtinEffectImage(sample);
        int frames = 0, rate = 0;
        ASSERT_EQ(decodeEffectImage(image.bytes, image.size, pcm, &frames, &rate), EffectImageError::none);
        EXPECT_EQ(rate, table[sample].rate);
        // Lengths are whole blocks of 320 frames: 8320 is 26 blocks, 6400 is 20.
        EXPECT_EQ(frames, table[sample].frames);
        int peak = 0;
        for (int i = 0; i < frames; ++i) peak = std::max(peak, std::abs(pcm[i]));
        EXPECT_GT(peak, 1000) << "a sound, not near-silence";
        EXPECT_LT(peak, 32767) << "no clipping";
        // A voice starts and stops at the buffer's ends: anything but
        // near-zero there is a click.
        EXPECT_LE(std::abs(pcm[0]), 64);
        EXPECT_LE(std::abs(pcm[frames - 1]), 64);
    }
    // The samples are 0 to 6, so 7 is the first index past the end and yields no image.
    EXPECT_EQ(builtinEffectImage(7).bytes, nullptr);
}

TEST(EffectsImage, DamagedHeadersAreRefused) {
    // Sample 4 has an odd data length, so its image carries a pad byte.
    struct Case {
        const char* what;
        int offset;            // byte to overwrite, or -1 to truncate to `value`
        std::uint32_t value;
        int width;
        EffectImageError expected;
    };
    // Header offsets used: 20 format tag, 22 channels, 24 rate, 32 block size, 36 extra byte
    // count, 38 frames per block, 56 data size. Size 0xffffffff is the wrap case: adding the 60
    // header bytes in 32 bits would give 59, which looks smaller than the image.
    const Case cases[] = {
        {"shorter than the header", -1, 59, 0, EffectImageError::tooShort},
        {"data cut inside the last block", -1, 60 + 21 * 65 - 1, 0, EffectImageError::badDataSize},
        {"PCM format tag", 20, 1, 2, EffectImageError::notGsm},
        {"stereo", 22, 2, 2, EffectImageError::notGsm},
        {"block of 64 bytes", 32, 64, 2, EffectImageError::notGsm},
        {"no extra bytes", 36, 0, 2, EffectImageError::notGsm},
        {"160 samples per block", 38, 160, 2, EffectImageError::notGsm},
        {"rate 0", 24, 0, 4, EffectImageError::badRate},
        {"rate above the device's", 24, 400000, 4, EffectImageError::badRate},
        {"data size 0", 56, 0, 4, EffectImageError::badDataSize},
        {"data size below one block", 56, 64, 4, EffectImageError::badDataSize},
        {"data size past the image", 56, 22 * 65, 4, EffectImageError::badDataSize},
        {"lying data size", 56, 0xffffffffu, 4, EffectImageError::badDataSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> image = builtinCopy(4);
        // Truncation leaves the header's data size as it was, so the decoder has to compare it
        // with the real image size.
        if (c.offset < 0) image.resize(c.value);
        else
            for (int i = 0; i < c.width; ++i) image[c.offset + i] = static_cast<unsigned char>(c.value >> (8 * i));
        // The decoder must leave these untouched on failure, and -1 is a value no successful
        // decode gives.
        int frames = -1, rate = -1;
        EXPECT_EQ(decode(image, &frames, &rate), c.expected);
        EXPECT_EQ(frames, -1) << "nothing reported on failure";
    }
}

TEST(EffectsImage, SizeCountsWholeBlocksOnlyAndTheDestinationCapsTheLength) {
    std::vector<unsigned char> image = builtinCopy(4);
    int frames = 0, rate = 0;
    // 1,366 with the pad byte, 1,365 without: 21 blocks either way.
    for (std::uint32_t size : {1365u, 1366u}) {
        put32(image, 56, size);
        ASSERT_EQ(decode(image, &frames, &rate), EffectImageError::none);
        EXPECT_EQ(frames, 21 * 320);
    }
    // An image with more data than the 65,536-byte destination holds
    // decodes to as many whole blocks as fit.
    std::vector<unsigned char> longImage(60 + 110 * 65, 0);
    // Borrows sample 4's valid header, so only the data size differs from an image known to
    // decode.
    std::memcpy(longImage.data(), image.data(), 60);
    put32(longImage, 56, 110 * 65);
    ASSERT_EQ(decode(longImage, &frames, &rate), EffectImageError::none);
    EXPECT_EQ(frames, maxEffectBlocks * 320);
    // A frame is two bytes and a block 640, so at most 102 whole blocks fit, 65,280 bytes. All 110
    // would need 70,400.
    EXPECT_LE(frames * 2, 65536);
}

TEST(EffectsImage, GarbledDataStillDecodesWithinBounds) {
    // The codec has no checksum: random data is noise, never a fault.
    std::vector<unsigned char> image = builtinCopy(3);
    // A fixed seed makes the noise the same on every run, so a failure can be repeated.
    unsigned state = 12345;
    // Starting at 60 keeps the header intact, so decoding gets as far as the blocks.
    for (std::size_t i = 60; i < image.size(); ++i) {
        state = state * 1103515245u + 12345u;
        image[i] = static_cast<unsigned char>(state >> 16);
    }
    int frames = 0, rate = 0;
    EXPECT_EQ(decode(image, &frames, &rate), EffectImageError::none);
    EXPECT_EQ(frames, 12800);
}

TEST(EffectsImage, OneDamagedImageFailsTheWholeSetUpAndKeepsNothing) {
    for (int damaged = 0; damaged < effectSampleCount; ++damaged) {
        SCOPED_TRACE(damaged);
        EffectImage images[effectSampleCount];
        for (int s = 0; s < effectSampleCount; ++s) images[s] = builtinEffectImage(s);
        // images only points at these bytes, so the vector has to outlive the load call.
        std::vector<unsigned char> truncated = builtinCopy(damaged);
        // Half an image still contains the full header, so the failure comes from the missing
        // data.
        truncated.resize(truncated.size() / 2);
        images[damaged] = {truncated.data(), truncated.size()};
        EXPECT_FALSE(loadSoundEffects(EffectOutput::offline, images));
        EXPECT_FALSE(soundEffects.ready);
        // Holds for a late failure too: with sample 6 damaged, the six good images before it must
        // leave no buffer.
        EXPECT_EQ(effectBufferCount(), 0);
        playEffect(damaged, 1.0f, 1.0f, 0);
        EXPECT_EQ(effectBufferCount(), 0);
        shutdownSoundEffects();
    }
}
