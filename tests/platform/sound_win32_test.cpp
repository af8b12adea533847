/*
 * Plays through the machine's real sound device and compares what the audio layer reports with
 * what was asked of it. The first test follows the played position of a looping music ring, the
 * DirectSoundVoices tests take effect buffers through creation, copying, playing and release, and
 * the last compares the ring written for the device with an offline render of the same module.
 * Opening goes through NEED_DEVICE, which turns a missing device into a skip or a failure. The
 * tests close what they opened, so the next one starts with the device free.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "audio/mixer.h"
#include "audio/module_stream.h"
#include "audio/music_render.h"
#include "audio/xm_loader.h"
#include "platform/audio_device.h"
#include "platform/effect_voices.h"
#include "platform/music_ring.h"

namespace {

using namespace std::chrono_literals;

// A machine without a sound device has no sound and no error; the CI
// prefix has one (ALSA's null device) and says so.
bool deviceRequired() {
    const char* v = std::getenv("KELVANTO_REQUIRE_SOUND");
    return v && std::strcmp(v, "1") == 0;
}

// A macro because FAIL and GTEST_SKIP return from the function they stand in, which must be the
// test body itself. The do/while (0) makes it a single statement.
#define NEED_DEVICE(opened)                                                              \
    do {                                                                                 \
        if (!(opened)) {                                                                 \
            if (deviceRequired()) FAIL() << "no sound device opened";                    \
            GTEST_SKIP() << "no sound device on this machine";                           \
        }                                                                                \
    } while (0)

// Asks first and looks at the clock afterwards, so a condition that already holds succeeds without
// a sleep. The steady clock keeps the limit unaffected by changes to the system time.
template <typename Done> bool waitFor(Done done, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

}  // namespace

TEST(WaveOutRing, ThePositionRunsOnThroughTheLoopsAndStopsWhenDetached) {
    NEED_DEVICE(openAudioDevice());
    const int frames = audioOutputRate / 5;  // 0.2 s
    std::vector<std::int16_t> ring(2 * frames, 1000);
    attachMusicRing(ring.data(), frames);
    // Four bytes a frame: two channels of 16 bits.
    const std::uint64_t ringBytes = 4ull * frames;
    std::uint64_t last = 0;
    bool monotonic = true;
    // Three times round: the device loops the one header, and the position
    // keeps counting instead of starting again.
    bool looped = waitFor(
        [&] {
            std::uint64_t now = musicRingPlayedBytes();
            // Once a reading falls behind the one before, this stays false for the rest of the
            // wait.
            monotonic = monotonic && now >= last;
            last = now;
            return now > 3 * ringBytes;
        },
        10000ms);
    EXPECT_TRUE(looped) << "played " << last << " bytes of a " << ringBytes << "-byte ring";
    EXPECT_TRUE(monotonic);

    detachMusicRing();
    std::uint64_t stopped = musicRingPlayedBytes();
    // 100 ms is half the ring's length, long enough for a ring still playing to move the position.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(musicRingPlayedBytes(), stopped);

    // A new ring counts from its own start.
    attachMusicRing(ring.data(), frames);
    // stopped lies beyond three rings here, so a count carried over from the old ring could not be
    // below it.
    EXPECT_LT(musicRingPlayedBytes(), stopped);
    detachMusicRing();
    closeAudioDevice();
}

class DirectSoundVoices : public ::testing::Test {
protected:
    // Runs after a failed ASSERT or a skip as well, so the voices are not left open for the next
    // test.
    void TearDown() override { closeEffectVoices(); }
};

TEST_F(DirectSoundVoices, BuffersPlayOnceAndDuplicatesShareTheirClip) {
    NEED_DEVICE(openEffectVoices(EffectOutput::device));
    EXPECT_TRUE(openEffectVoices(EffectOutput::device));
    EXPECT_FALSE(openEffectVoices(EffectOutput::offline)) << "one output at a time";

    std::vector<std::int16_t> clip(4410, 8000);  // 0.1 s at 44.1 kHz
    int source = createEffectBuffer(clip.data(), 4410, 44100);
    ASSERT_GE(source, 0);
    // Both settings are changed before the copy is made, so the copy can only have them from its
    // source. At 22050 Hz the 4410 samples last 0.2 s instead of 0.1; -602 hundredths of a decibel
    // is about half the amplitude.
    ASSERT_TRUE(setEffectFrequency(source, 22050));
    ASSERT_TRUE(setEffectAttenuation(source, -602));
    int copy = duplicateEffectBuffer(source);
    ASSERT_GE(copy, 0);
    EffectBufferStatus s = effectBufferStatus(copy);
    EXPECT_EQ(s.clip, effectBufferStatus(source).clip);
    EXPECT_EQ(s.frequency, 22050);
    EXPECT_EQ(s.attenuation, -602);

    // What DirectSound refuses leaves the buffer as it was.
    EXPECT_FALSE(setEffectAttenuation(copy, 1));
    // Both values lie one step outside DirectSound's range: attenuation ends at 0 and frequency
    // starts at 100 Hz.
    EXPECT_FALSE(setEffectFrequency(copy, 99));
    EXPECT_EQ(effectBufferStatus(copy).attenuation, -602);
    EXPECT_EQ(effectBufferStatus(copy).frequency, 22050);

    playEffectBuffer(copy);
    EXPECT_TRUE(effectBufferPlaying(copy));
    EXPECT_FALSE(effectBufferPlaying(source));
    EXPECT_TRUE(waitFor([&] { return !effectBufferPlaying(copy); }, 5000ms)) << "a play that never ends";
    EXPECT_EQ(effectBufferStatus(copy).plays, 1);

    // A copy outlives the static buffer it was made from.
    releaseEffectBuffer(source);
    EXPECT_FALSE(effectBufferStatus(source).exists);
    playEffectBuffer(copy);
    EXPECT_TRUE(effectBufferPlaying(copy));
    stopEffectBuffer(copy);
    EXPECT_FALSE(effectBufferPlaying(copy));
    EXPECT_EQ(effectBufferCount(), 1);
}

TEST_F(DirectSoundVoices, ClosedOrFullTablesMakeNoBuffers) {
    std::vector<std::int16_t> clip(100, 1);
    EXPECT_EQ(createEffectBuffer(clip.data(), 100, 44100), -1) << "closed";
    NEED_DEVICE(openEffectVoices(EffectOutput::device));
    // The samples are the same each time, yet each creation takes a clip of its own; only
    // duplicates share one.
    for (int i = 0; i < maxEffectClips; ++i) ASSERT_GE(createEffectBuffer(clip.data(), 100, 44100), 0) << i;
    EXPECT_EQ(createEffectBuffer(clip.data(), 100, 44100), -1) << "more clips than the table holds";
    EXPECT_EQ(duplicateEffectBuffer(-1), -1);
    closeEffectVoices();
    EXPECT_EQ(effectBufferCount(), 0);
}

// DirectSound adds the effects after the music without a limiter, so the
// music ring the device plays is written the device's headroom below the
// mix an offline render gives, and the effect buffers keep the same.
TEST(WaveOutMusic, TheRingKeepsTheHeadroomDirectSoundNeeds) {
    ASSERT_GE(deviceHeadroomHundredths(), 600);
    installBuiltinModuleStream();
    XmModule* module = loadModule("f.xm");
    ASSERT_NE(module, nullptr);
    constexpr int chunks = 20;
    std::vector<std::int16_t> offline(2 * 884 * chunks);
    beginMusicRender(module, 6);
    renderMusicFrames(offline.data(), 884 * chunks);
    endMusicRender();

    NEED_DEVICE(openOutput(44100));
    // Hundredths of a decibel to an amplitude factor: 600 gives 10^(-0.3), about 0.501.
    double gain = std::pow(10.0, -deviceHeadroomHundredths() / 2000.0);
    ASSERT_TRUE(preparePlayback(module, 6));
    for (int k = 0; k < chunks; ++k) renderChunk();
    double loudest = 0;
    for (std::size_t i = 0; i < offline.size(); ++i) {
        // A difference of up to one unit is allowed, as both sides were rounded to 16 bits
        // separately. The offline render covers exactly the frames of the chunks, so the two are
        // compared from the same start.
        ASSERT_NEAR(mixer.ring[i], offline[i] * gain, 1.0) << i;
        loudest = std::max(loudest, std::fabs(double(offline[i])));
    }
    // Without this a silent module would pass the comparison above.
    EXPECT_GT(loudest, 4000) << "music, not silence";
    closeOutput();
    releaseModule(module);
    closeAudioDevice();
}
