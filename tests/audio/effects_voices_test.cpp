/*
 * Tests the voice layer below playEffect: buffers are created or duplicated, started and stopped
 * by index, and mixed on demand into a stereo float block. Voices are opened offline for each
 * test, so sounds advance only through mixEffectVoices, which adds to what the block already
 * holds. Most clips are constants or ramps, so an output value shows the gain or the play position
 * directly. The last test mixes on a second thread while the first keeps changing the buffers.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/effect_voices.h"

namespace {

class EffectsVoices : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(openEffectVoices(EffectOutput::offline)); }
    void TearDown() override { closeEffectVoices(); }
};

// A frame is two interleaved floats, so frame n's left value is at 2 * n. base stands for sound
// already in the block.
std::vector<float> mixed(int frames, float base = 0) {
    std::vector<float> block(2 * frames, base);
    mixEffectVoices(block.data(), frames);
    return block;
}

}  // namespace

// The sum stays in float beyond the 16-bit range: bringing it back is the
// output limiter's work.
TEST_F(EffectsVoices, AttenuationScalesAndTheSumIsKept) {
    struct Case { int level; int attenuation; float base; float low, high; };
    // Attenuation is in hundredths of a decibel, so the gain is 10^(attenuation / 2000). For
    // -10000 that is 0.00001, turning 10,000 into 0.1.
    const Case cases[] = {
        {10000, 0, 0, 10000, 10000},
        {10000, -602, 0, 4995, 5001},       // -6.02 dB: half
        {10000, -2000, 0, 999, 1001},       // -20 dB: a tenth
        {10000, -10000, 0, 0, 0.2f},        // -100 dB: below half a step of 16 bits
        {10000, 0, 1000, 11000, 11000},     // added to the music already in the block
        {10000, 0, 30000, 40000, 40000},
        {-10000, 0, -30000, -40000, -40000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attenuation);
        std::vector<std::int16_t> clip(1000, static_cast<std::int16_t>(c.level));
        int buffer = createEffectBuffer(clip.data(), 1000, 44100);
        ASSERT_GE(buffer, 0);
        ASSERT_TRUE(setEffectAttenuation(buffer, c.attenuation));
        playEffectBuffer(buffer);
        std::vector<float> out = mixed(500, c.base);
        // k counts floats, not frames, so 10 to 999 covers frames 5 to 499, both sides.
        for (int k = 10; k < 1000; ++k) {
            ASSERT_GE(out[k], c.low) << k;
            ASSERT_LE(out[k], c.high) << k;
        }
        // Only 500 of the clip's 1000 frames were mixed, so without this the rest would add to the
        // next case's block.
        releaseEffectBuffer(buffer);
    }
}

TEST_F(EffectsVoices, HalfRateIsInterpolatedAndLastsTwiceAsLong) {
    std::vector<std::int16_t> ramp(100);
    for (int i = 0; i < 100; ++i) ramp[i] = static_cast<std::int16_t>(100 * i);
    // Half the output rate, so output frame k reads position k / 2. Frame 3 falls between samples
    // 1 and 2, and 100 and 200 give 150.
    int buffer = createEffectBuffer(ramp.data(), 100, 22050);
    playEffectBuffer(buffer);
    std::vector<float> out = mixed(220);
    // Frame 197 is the last one checked, at position 98.5 between the final two samples. Frame 199
    // would have no following sample to interpolate with.
    for (int k = 0; k < 198; ++k) {
        EXPECT_NEAR(out[2 * k], 50 * k, 1) << k;
        EXPECT_EQ(out[2 * k], out[2 * k + 1]) << "no pan: both sides alike";
    }
    EXPECT_EQ(out[2 * 200], 0) << "silent after the last sample";
    EXPECT_FALSE(effectBufferPlaying(buffer));
}

TEST_F(EffectsVoices, StopSilencesAtOnceAndPlayStartsOver) {
    std::vector<std::int16_t> clip(4000, 1000);
    // Each sample equals its own index, so at the output rate the mixed value is the play
    // position.
    for (int i = 0; i < 4000; ++i) clip[i] = static_cast<std::int16_t>(i);
    int buffer = createEffectBuffer(clip.data(), 4000, 44100);
    playEffectBuffer(buffer);
    EXPECT_TRUE(effectBufferPlaying(buffer));
    EXPECT_EQ(mixed(100)[2 * 99], 99);
    stopEffectBuffer(buffer);
    EXPECT_FALSE(effectBufferPlaying(buffer));
    EXPECT_EQ(mixed(100)[0], 0);
    playEffectBuffer(buffer);
    playEffectBuffer(buffer);  // a second start before any mixing still starts at 0
    // Reads 5 only if play rewinds; carrying on from the stop would give 105.
    EXPECT_EQ(mixed(10)[2 * 5], 5);
    // Counts starts, including the one replaced before any mixing; stopping does not reset it.
    EXPECT_EQ(effectBufferStatus(buffer).plays, 3);
}

TEST_F(EffectsVoices, DuplicatesShareSamplesAndCopyTheSettings) {
    std::vector<std::int16_t> clip(100, 100);
    int source = createEffectBuffer(clip.data(), 100, 30000);
    ASSERT_TRUE(setEffectAttenuation(source, -300));
    int copy = duplicateEffectBuffer(source);
    ASSERT_GE(copy, 0);
    EffectBufferStatus s = effectBufferStatus(copy);
    EXPECT_EQ(s.clip, effectBufferStatus(source).clip);
    EXPECT_EQ(s.frequency, 30000);
    EXPECT_EQ(s.attenuation, -300);
    releaseEffectBuffer(copy);
    EXPECT_FALSE(effectBufferStatus(copy).exists);
    // A released index no longer names a buffer, so it cannot serve as a source.
    EXPECT_EQ(duplicateEffectBuffer(copy), -1);
    // A freed buffer is found again; the buffer table's limit holds.
    int made = 1;
    while (duplicateEffectBuffer(source) >= 0) ++made;
    // The count includes source itself. The limit is reached only if the place freed by copy is
    // used again.
    EXPECT_EQ(made, maxEffectBuffers);
}

TEST_F(EffectsVoices, OutOfRangeValuesAreRefused) {
    std::vector<std::int16_t> clip(10, 1);
    int buffer = createEffectBuffer(clip.data(), 10, 8000);
    struct Case { int frequency; bool accepted; };
    // Both limits are inclusive. The refused 200001 comes last, so the status check below also
    // shows that a refusal keeps the earlier 200000.
    for (Case c : {Case{99, false}, Case{100, true}, Case{200000, true}, Case{200001, false}}) {
        EXPECT_EQ(setEffectFrequency(buffer, c.frequency), c.accepted) << c.frequency;
    }
    EXPECT_EQ(effectBufferStatus(buffer).frequency, 200000);
    // Case is reused here, with its frequency field holding an attenuation.
    for (Case c : {Case{1, false}, Case{0, true}, Case{-10000, true}, Case{-10001, false}}) {
        EXPECT_EQ(setEffectAttenuation(buffer, c.frequency), c.accepted) << c.frequency;
    }
    EXPECT_EQ(effectBufferStatus(buffer).attenuation, -10000);
    EXPECT_EQ(createEffectBuffer(clip.data(), 10, 99), -1);
    EXPECT_EQ(createEffectBuffer(clip.data(), 0, 8000), -1);
    // The clip has only 10 samples, so the length must be refused before any are read.
    EXPECT_EQ(createEffectBuffer(clip.data(), maxEffectClipFrames + 1, 8000), -1);
}

TEST_F(EffectsVoices, PlaysFromAnotherThreadWhileMixingAllEnd) {
    // The game thread starts, stops, releases and remakes buffers while the
    // audio thread mixes; every sound must end once mixing goes on.
    std::vector<std::int16_t> clip(300, 500);
    // The source itself is never started; it only supplies duplicates, so the waiting loop need
    // not watch it.
    int source = createEffectBuffer(clip.data(), 300, 44100);
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        std::vector<float> block(2 * 256);
        while (!stop.load()) mixEffectVoices(block.data(), 256);
    });
    std::vector<int> copies;
    for (int round = 0; round < 20000; ++round) {
        if (copies.size() < 200) copies.push_back(duplicateEffectBuffer(source));
        // While the list grows this picks the copy just added; from 200 copies on it cycles
        // through them all.
        int pick = copies[round % copies.size()];
        if (round % 7 == 0) stopEffectBuffer(pick);
        else if (round % 13 == 0) {
            // Released before the duplicate is made, so the number of live buffers never grows
            // past the source and its copies.
            releaseEffectBuffer(pick);
            copies[round % copies.size()] = duplicateEffectBuffer(source);
        } else {
            // Rounds stay below 20,000, so the rates run from 20,000 to 39,999 Hz, all accepted.
            // At the slowest, 300 samples last about 662 output frames, or three mixes of 256.
            setEffectFrequency(pick, 20000 + round % 50000);
            playEffectBuffer(pick);
        }
    }
    bool anyPlaying = true;
    // Bounds the wait to 2000 polls of at least 1 ms, so a sound that never ends fails the test
    // instead of hanging it.
    for (int wait = 0; wait < 2000 && anyPlaying; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        anyPlaying = false;
        for (int b : copies) anyPlaying = anyPlaying || effectBufferPlaying(b);
    }
    // Set only after the wait, because sounds reach their end only while the audio thread is
    // mixing.
    stop.store(true);
    // Joined before the final check, as destroying a std::thread that is still joinable terminates
    // the program.
    audio.join();
    EXPECT_FALSE(anyPlaying);
}
