/*
 * Drives playEffect on offline voices and reads back which slots and buffers it used. Each sample
 * owns a row of slots: slot 0 holds the buffer made at set-up, and later slots are filled with
 * duplicates when sounds overlap. A non-zero handle in range stops its previous sound first, while
 * handle 0 lets sounds pile up. Time moves only when a test calls mix(), so the order of plays and
 * mixes decides which slots are free. Refused pitch or volume values leave the buffer's earlier
 * setting in place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/play_effect.h"
#include "audio/sound_effects.h"
#include "audio/sound_switch.h"

namespace {

// The effects loaded on offline voices: nothing mixes unless the test does,
// so every started sound keeps playing until the test mixes it to the end.
class EffectsPlay : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(loadBuiltinSoundEffects(EffectOutput::offline)); }
    void TearDown() override { shutdownSoundEffects(); }

    // An empty slot holds -1.
    static int slotBuffer(int sample, int slot) { return soundEffects.samples[sample].slots[slot]; }
    static EffectBufferStatus slotStatus(int sample, int slot) { return effectBufferStatus(slotBuffer(sample, slot)); }
    static int playingSlots(int sample) {
        int n = 0;
        for (int slot = 0; slot < effectSlots; ++slot) n += effectBufferPlaying(slotBuffer(sample, slot));
        return n;
    }
    // The mixed output is thrown away; the call serves only to move the voices forward by that
    // many output frames.
    static void mix(int frames) {
        std::vector<float> block(2 * frames);
        mixEffectVoices(block.data(), frames);
    }
};

}  // namespace

TEST_F(EffectsPlay, SetUpMakesOneStaticBufferPerSample) {
    EXPECT_TRUE(soundEffects.ready);
    EXPECT_EQ(effectBufferCount(), effectSampleCount);
    const int rates[effectSampleCount] = {44100, 22050, 44100, 44100, 44100, 11025, 44100};
    for (int s = 0; s < effectSampleCount; ++s) {
        EXPECT_EQ(soundEffects.samples[s].baseRate, rates[s]);
        EXPECT_EQ(slotStatus(s, 0).frequency, rates[s]);
        EXPECT_EQ(slotBuffer(s, 1), -1);
    }
}

TEST_F(EffectsPlay, AHandleStopsItsPreviousSoundAndNoHandleNeverDoes) {
    struct Case { int handle; int expectedPlaying; int slot0Plays; bool duplicateMade; };
    const Case cases[] = {
        {0, 2, 1, true},   // two impacts sound together
        {2, 1, 2, false},  // the nod: the second stops the first and takes its slot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        playEffect(5, 1.0f, 0.75f, c.handle);
        playEffect(5, 1.0f, 0.75f, c.handle);
        EXPECT_EQ(playingSlots(5), c.expectedPlaying);
        EXPECT_EQ(slotStatus(5, 0).plays, c.slot0Plays);
        EXPECT_EQ(slotBuffer(5, 1) >= 0, c.duplicateMade);
        // A fresh set-up clears the play counts and duplicates for the next case. The framework's
        // own TearDown pairs with the last SetUp made here.
        TearDown();
        SetUp();
    }
}

TEST_F(EffectsPlay, The121stSimultaneousImpactRestartsSlotZero) {
    for (int i = 0; i < effectSlots; ++i) playEffect(2, 1.0f, 1.0f, 0);
    EXPECT_EQ(playingSlots(2), effectSlots);
    // Slot 0 was among the buffers made at set-up, so 120 sounds add only 119: 7 + 119 = 126.
    EXPECT_EQ(effectBufferCount(), effectSampleCount + effectSlots - 1);
    for (int slot = 0; slot < effectSlots; ++slot) {
        EXPECT_EQ(slotStatus(2, slot).plays, 1);
        EXPECT_EQ(slotStatus(2, slot).clip, slotStatus(2, 0).clip) << "duplicates share slot 0's samples";
    }
    playEffect(2, 1.0f, 1.0f, 0);
    EXPECT_EQ(slotStatus(2, 0).plays, 2);
    EXPECT_EQ(slotStatus(2, 1).plays, 1);
    EXPECT_EQ(effectBufferCount(), effectSampleCount + effectSlots - 1) << "no buffer beyond the 120 slots";
}

TEST_F(EffectsPlay, ASlotIsReusedOnceItsSoundHasEnded) {
    playEffect(6, 1.0f, 1.0f, 0);
    // Sample 6 is 8000 frames at 44,100 Hz, the output rate, so this mix plays exactly all of it.
    mix(8000);
    EXPECT_EQ(playingSlots(6), 0);
    playEffect(6, 1.0f, 1.0f, 0);
    EXPECT_EQ(slotStatus(6, 0).plays, 2);
    EXPECT_EQ(slotBuffer(6, 1), -1);
}

TEST_F(EffectsPlay, PitchScalesTheRateAndTheSoundLastsAccordingly) {
    struct Case { int sample; float pitch; int frequency; };
    const Case cases[] = {
        {1, 2.0f, 44100},   // 22,050 Hz at double speed: the output rate, one frame per sample
        {1, 1.0f, 22050},
        {5, 0.5f, 5512},    // truncated
        {3, 1.5f, 66150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        playEffect(c.sample, c.pitch, 1.0f, 0);
        // The frequency is base rate times pitch with the fraction dropped: 11025 * 0.5 = 5512.5
        // gives 5512. Sample 1 can appear twice because its first sound has ended by then, leaving
        // slot 0 free.
        EXPECT_EQ(slotStatus(c.sample, 0).frequency, c.frequency);
        // The decoded length played at this frequency, in output frames.
        const int lengths[effectSampleCount] = {8320, 6400, 8320, 12800, 6720, 8960, 8000};
        // Rounded up, since a partly covered output frame still belongs to the sound: 12800 *
        // 44100 / 66150 = 8533.3 gives 8534.
        int frames = static_cast<int>(std::ceil(lengths[c.sample] * 44100.0 / c.frequency));
        mix(frames - 1);
        EXPECT_TRUE(effectBufferPlaying(slotBuffer(c.sample, 0)));
        mix(2);
        EXPECT_FALSE(effectBufferPlaying(slotBuffer(c.sample, 0)));
    }
}

TEST_F(EffectsPlay, VolumeBecomesAnAttenuationAndRefusedValuesKeepThePreviousOne) {
    // Handle 3 stops each sound before the next, so every call reuses slot 0.
    struct Step { float volume; int attenuation; };
    // Steps run in order and each refusal expects the value left by the step before. Attenuation
    // is 2000 * log10(volume) in hundredths of a decibel, truncated: 0.5 gives -602.06, so -602.
    // Only 0 down to -10000 is accepted.
    const Step steps[] = {
        {0.5f, -602},
        {1.0f, 0},
        {0.1f, -1999},      // 0.1f lies just above a tenth, and the value is truncated
        {2.0f, -1999},      // a hard impact above the recorded level: refused
        {0.25f, -1204},
        {0.0f, -1204},      // -infinity: refused
        {-1.0f, -1204},     // no logarithm: refused
        {0.000001f, -1204}, // -120 dB is below the device's range
        {0.00001f, -10000},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.volume);
        playEffect(4, 1.0f, s.volume, 3);
        EXPECT_EQ(slotBuffer(4, 1), -1);
        EXPECT_EQ(slotStatus(4, 0).attenuation, s.attenuation);
    }
}

TEST_F(EffectsPlay, RefusedPitchKeepsThePreviousFrequency) {
    struct Step { float pitch; int frequency; };
    // Accepted frequencies run from 100 to 200,000 Hz. Pitch 10 asks for 441,000 and 0.002 for 88,
    // so both keep the previous value, while 4.5 gives 198,450 and passes.
    const Step steps[] = {
        {0.5f, 22050}, {10.0f, 22050}, {0.0f, 22050}, {INFINITY, 22050}, {NAN, 22050}, {4.5f, 198450}, {0.002f, 198450},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.pitch);
        playEffect(3, s.pitch, 1.0f, 3);
        EXPECT_EQ(slotStatus(3, 0).frequency, s.frequency);
    }
}

TEST_F(EffectsPlay, ANewDuplicateStartsFromSlotZerosValues) {
    // Still playing when the next call comes, which forces a duplicate. That copy takes 22,050 Hz
    // and -602 from here, not the recorded 44,100 Hz and 0.
    playEffect(3, 0.5f, 0.5f, 0);
    playEffect(3, 100.0f, 4.0f, 0);  // both refused on the fresh duplicate in slot 1
    EXPECT_EQ(slotStatus(3, 1).frequency, 22050);
    EXPECT_EQ(slotStatus(3, 1).attenuation, -602);
}

TEST_F(EffectsPlay, WhenNoDuplicateCanBeMadeTheOldestIsGivenUp) {
    playEffect(2, 1.0f, 1.0f, 0);
    playEffect(2, 1.0f, 1.0f, 0);  // slot 1: the oldest duplicate
    playEffect(2, 1.0f, 1.0f, 0);  // slot 2
    // Take every buffer that is left.
    while (duplicateEffectBuffer(slotBuffer(6, 0)) >= 0) {
    }
    // Slot 0 is idle, so this play needs no new buffer; the next one does.
    playEffect(3, 1.0f, 1.0f, 0);
    playEffect(3, 1.0f, 1.0f, 0);
    EXPECT_GE(slotBuffer(3, 1), 0);
    EXPECT_EQ(slotBuffer(2, 1), -1) << "released for the new one";
    EXPECT_GE(slotBuffer(2, 2), 0);
    // Slots 0 and 2 play on, so giving up a duplicate leaves a gap and does not shift later slots
    // down.
    EXPECT_EQ(playingSlots(2), 2);
    EXPECT_EQ(playingSlots(3), 2);
}

TEST_F(EffectsPlay, WithNothingLeftToGiveUpTheCallPlaysNothing) {
    // These duplicates sit in no slot, so playEffect cannot give them up. What remains in the
    // slots is the set-up buffers, which are not given up either.
    while (duplicateEffectBuffer(slotBuffer(6, 0)) >= 0) {
    }
    playEffect(3, 1.0f, 1.0f, 0);
    playEffect(3, 1.0f, 1.0f, 0);
    EXPECT_EQ(slotBuffer(3, 1), -1);
    // The second call is dropped without restarting slot 0, unlike the case where all 120 slots
    // are playing.
    EXPECT_EQ(slotStatus(3, 0).plays, 1);
    EXPECT_EQ(playingSlots(3), 1);
}

TEST_F(EffectsPlay, OutOfRangeSamplesAndHandlesAreIgnored) {
    playEffect(-1, 1.0f, 1.0f, 0);
    playEffect(7, 1.0f, 1.0f, 0);
    playEffect(4, 1.0f, 1.0f, maxEffectHandles);  // taken as no handle
    playEffect(4, 1.0f, 1.0f, -5);
    EXPECT_EQ(playingSlots(4), 2);
    // One buffer beyond the set-up's seven: the second valid play overlapped the first, as neither
    // handle counted as one.
    EXPECT_EQ(effectBufferCount(), effectSampleCount + 1);
}

// Uses no fixture, because the fixture's set-up would load the effects itself.
TEST(EffectsSoundOff, NothingIsCreatedAndEveryCallReturns) {
    bool saved = soundOn();
    setSoundOn(false);
    EXPECT_FALSE(initSoundEffects());
    EXPECT_FALSE(soundEffects.ready);
    playEffect(5, 1.0f, 0.75f, 2);
    playEffect(2, 1.0f, 1.0f, 0);
    EXPECT_EQ(effectBufferCount(), 0);
    shutdownSoundEffects();
    // The switch is global, so it is put back for later tests. The checks above are all EXPECT, so
    // a failure still reaches this line.
    setSoundOn(saved);
}
