#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "audio/mixer_fixture.h"

using namespace mixtest;

namespace {

// One whole sample in the 32.32 fixed point used for positions and steps.
constexpr std::uint64_t one = std::uint64_t{1} << 32;

class Mixer : public ::testing::Test {
protected:
    void SetUp() override {
        setUpMixer(44100);
        std::memset(xmPlayer.channels, 0, sizeof xmPlayer.channels);
    }
};

}  // namespace

TEST_F(Mixer, SizesFollowTheRate) {
    struct Case {
        int rate, chunk, ring, chunks, ramp;
    };
    // The chunk sizes match a fiftieth of the rate rounded up to a multiple of four: 882 becomes
    // 884, 441 becomes 444 and 960 stays. The ramp is 128 scaled by rate / 44,100 and cut: 139.3
    // gives 139 at 48,000 Hz.
    const Case cases[] = {{44100, 884, 88400, 100, 128}, {22050, 444, 44400, 100, 64}, {48000, 960, 96000, 100, 139}};
    for (const Case& c : cases) {
        setUpMixer(c.rate);
        EXPECT_EQ(mixer.chunkFrames, c.chunk) << c.rate;
        EXPECT_EQ(mixer.ringFrames, c.ring) << c.rate;
        EXPECT_EQ(mixer.chunkCount, c.chunks) << c.rate;
        EXPECT_EQ(mixer.rampLength, c.ramp) << c.rate;
    }
}

TEST_F(Mixer, SetUpGivesEveryVoiceItsIndexAndUnitStep) {
    // A leftover level shows that setting up again clears the voices.
    mixerVoices[7].level = 99;
    setUpMixer(44100);
    for (int i = 0; i < maxMixerVoices; ++i) {
        EXPECT_EQ(mixerVoices[i].index, i);
        EXPECT_EQ(mixerVoices[i].step, one);
        EXPECT_EQ(mixerVoices[i].sample, nullptr);
    }
    EXPECT_EQ(mixerVoices[7].level, 0);
}

TEST_F(Mixer, FrequencyToStep) {
    struct Case {
        int frequency;
        std::uint64_t step;
    };
    // The step is frequency * 2^32 / 44,100, cut to an integer: 100 Hz gives 9,739,154.87 and so
    // 9,739,154. Only the step is held at the 100 Hz minimum; the voice keeps the frequency it was
    // asked for.
    const Case cases[] = {
        {8363, 814485521u},
        {22050, std::uint64_t{1} << 31},
        {44100, one},
        {88200, 2 * one},
        {50, 9739154u},  // below 100 Hz plays at 100 Hz
        {100, 9739154u},
        {-5, 9739154u},
    };
    for (const Case& c : cases) {
        setVoiceFrequency(3, c.frequency);
        EXPECT_EQ(mixerVoices[3].step, c.step) << c.frequency;
        EXPECT_EQ(mixerVoices[3].frequency, c.frequency);
    }
}

TEST_F(Mixer, LevelAndPanTargets) {
    struct Case {
        int level, pan, a, b;
    };
    // `a` is level * pan / 255 and `b` is level * (255 - pan) / 255, each cut separately. Level 64
    // at pan 64 gives 16.06 and 47.94, so 16 and 47, and the two can add up to less than the
    // level.
    const Case cases[] = {{127, 128, 63, 63}, {127, 255, 127, 0}, {127, 0, 0, 127}, {64, 64, 16, 47}, {0, 200, 0, 0}};
    for (const Case& c : cases) {
        setVoiceLevel(5, c.level);
        setVoicePan(5, c.pan);
        EXPECT_EQ(mixerVoices[5].targetA, c.a) << c.level << " " << c.pan;
        EXPECT_EQ(mixerVoices[5].targetB, c.b) << c.level << " " << c.pan;
    }
}

TEST_F(Mixer, PanZeroIsLeftAnd255IsRight) {
    XmSample dc = makeSample(std::vector<std::int16_t>(2000, 10000));
    struct Case {
        int pan;
        float left, right;
    };
    // A target of 127 is a gain of 127/255, so full level on one side passes about half of the
    // sample's value.
    const Case cases[] = {{0, 10000.0f * 127 / 255, 0}, {255, 0, 10000.0f * 127 / 255}, {128, 10000.0f * 63 / 255, 10000.0f * 63 / 255}};
    for (const Case& c : cases) {
        // Without a new set-up the voice from the previous case would still be playing, and the
        // trigger would fade over from it instead of starting alone.
        setUpMixer(44100);
        playSteady(0, dc, 44100, c.pan);
        std::vector<float> out(2 * 16, 0.0f);
        mixVoices(out.data(), 16);
        for (int k = 0; k < 16; ++k) {
            EXPECT_NEAR(out[2 * k], c.left, 0.01f) << "pan " << c.pan;
            EXPECT_NEAR(out[2 * k + 1], c.right, 0.01f) << "pan " << c.pan;
        }
    }
}

TEST_F(Mixer, InterpolatesLinearly) {
    XmSample ramp = makeSample({0, 1000, 3000, 3000, 3000});
    MixerVoice& v = playSteady(0, ramp, 11025, 255, 127);  // a quarter sample a frame
    std::vector<float> out(2 * 8, 0.0f);
    mixVoices(out.data(), 8);
    // Frame 5 reads position 1.25, a quarter of the way from 1,000 to 3,000, which is 1,500. Eight
    // quarter steps end at position 2.
    const float expected[] = {0, 250, 500, 750, 1000, 1500, 2000, 2500};
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(out[2 * k + 1], expected[k] * 127 / 255, 0.01f) << k;
    EXPECT_EQ(v.position, 2 * one);
}

TEST_F(Mixer, SampleWithoutLoopStopsAfterItsLastValue) {
    XmSample s = makeSample({1000, 1000, 1000, 1000, 1000});
    MixerVoice& v = playSteady(0, s, 44100, 255);
    std::vector<float> out(2 * 10, 0.0f);
    mixVoices(out.data(), 10);
    // Once the sample has run out its frames add nothing, so the zeros put in the buffer remain.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(out[2 * k + 1] != 0.0f, k < 5) << k;
    EXPECT_EQ(v.sample, nullptr);
    EXPECT_EQ(v.position, 0u);
}

TEST_F(Mixer, ForwardLoopContinuesByTheOvershoot) {
    XmSample s = makeSample(std::vector<std::int16_t>(10, 100), loopForward, 2, 4);
    MixerVoice& v = playSteady(0, s, 44100 * 3 / 2);  // 1.5 samples a frame
    std::vector<float> out(2 * 5, 0.0f);
    mixVoices(out.data(), 5);  // 0, 1.5, 3, 4.5, 6 -> 2; then 3.5
    EXPECT_EQ(v.position, 3 * one + one / 2);
    // A long run against a plain per-frame model of the same rule.
    std::uint64_t model = v.position;
    for (int call = 0; call < 50; ++call) {
        std::vector<float> more(2 * 37, 0.0f);
        mixVoices(more.data(), 37);
        for (int k = 0; k < 37; ++k) {
            model += v.step;
            while (model >= 6 * one) model -= 4 * one;
        }
        ASSERT_EQ(v.position, model) << call;
    }
}

TEST_F(Mixer, PingPongBouncesBetweenTheLoopEdges) {
    XmSample s = makeSample({0, 0, 0, 0, 1000, 2000, 3000, 4000, 0, 0}, loopPingPong, 4, 4);
    MixerVoice& v = playSteady(0, s, 44100, 255);
    std::vector<float> out(2 * 20, 0.0f);
    mixVoices(out.data(), 20);
    // Forward over 0..7; the bounce puts the position a hair below 8, and
    // backward positions just below an integer read the value above it
    // (the guard at 8 repeats 4000); from just below 4 the bounce lands on
    // 4 exactly.
    std::vector<float> right;
    // Dividing the gain of 127/255 out again lets the result be compared with the sample values
    // themselves.
    for (int k = 0; k < 20; ++k) right.push_back(std::round(out[2 * k + 1] * 255 / 127));
    const std::vector<float> expected = {0,    0,    0,    0,    1000, 2000, 3000, 4000, 4000, 4000,
                                         3000, 2000, 1000, 2000, 3000, 4000, 4000, 4000, 3000, 2000};
    EXPECT_EQ(right, expected);
    // The step after the last frame falls just below 4 and bounces, so the voice is already
    // heading forward again.
    EXPECT_EQ(v.direction, voiceForward);
}

// Over a short loop, every position of a long run must stay inside the loop
// and every frame must read loop values only: the values around the loop
// are set far off, and the loop is flat, so anything read outside it shows.
// A frame count taken in 24.24 fixed point leaves the position a fraction
// short of the edge (and bounces then run away) or adds a frame beyond it;
// in this sweep that happens first at 20,400 Hz.
TEST_F(Mixer, LoopsNeverLeaveTheirRangeAtAnyFrequency) {
    for (std::uint8_t type : {loopForward, loopPingPong}) {
        for (int loopStart : {0, 3}) {
            std::vector<std::int16_t> values(12, 20000);
            for (int i = loopStart; i < loopStart + 4; ++i) values[i] = 1000;
            XmSample s = makeSample(values, type, loopStart, 4);
            // The value at loopStart + 4 is the guard that interpolation reads at the loop's edge,
            // so it keeps its 1,000. The ones after it are made loud to give away a read beyond
            // it.
            for (int i = loopStart + 5; i < static_cast<int>(s.data.size()); ++i) s.data[i] = 20000;
            std::uint64_t start = static_cast<std::uint64_t>(loopStart) << 32, end = start + 4 * one;
            for (int f = 100; f < 48000; f += 7) {
                setUpMixer(44100);
                MixerVoice& v = playSteady(0, s, f, 255);
                // Starts inside the loop; from position 0 a loop beginning at 3 would first play
                // the loud values ahead of it.
                v.position = start;
                std::vector<float> out(2 * 300, 0.0f);
                bool clean = true;
                for (int call = 0; call < 10 && clean; ++call) {
                    // mixVoices adds to the buffer, so what the previous call left has to be
                    // cleared.
                    std::fill(out.begin(), out.end(), 0.0f);
                    mixVoices(out.data(), 300);
                    // A flag collects the result so that one ASSERT reports each frequency.
                    // v.sample is tested as well, because a voice that stopped has left its loop.
                    clean = v.sample && v.position >= start && v.position < end;
                    for (int k = 0; k < 300 && clean; ++k) clean = std::fabs(out[2 * k + 1] - 1000.0f * 127 / 255) < 0.01f;
                }
                ASSERT_TRUE(clean) << "loop type " << int(type) << " start " << loopStart << " at " << f << " Hz";
            }
        }
    }
}

// Whatever the voice commands do to a sounding voice, the mixer must read
// only the sample's own values: the sample is flat at 1000 and everything
// after its guard is far off, so a read outside shows in the output (cross-
// fades of two voices stay at or below one voice's level), and under the
// address sanitizer a read before the data as well. A ping-pong loop
// starting at 4 is the case that matters: backward from 0 the mixer would
// read before the sample.
TEST_F(Mixer, NoVoiceCommandSendsTheMixerOutsideTheSample) {
    std::vector<std::int16_t> flat(12, 1000);
    XmSample pingPong = makeSample(flat, loopPingPong, 4, 4);
    XmSample forward = makeSample(flat, loopForward, 4, 4);
    XmSample once = makeSample(flat);
    for (XmSample* s : {&pingPong, &forward, &once})
        for (std::size_t i = 13; i < s->data.size(); ++i) s->data[i] = 20000;
    // Turns voice 0 backward in the ping-pong loop: 8 frames reach its end.
    auto backward = [&] {
        MixerVoice& v = playSteady(0, pingPong, 44100, 255);
        std::vector<float> out(2 * 9, 0.0f);
        mixVoices(out.data(), 9);
        return &v;
    };
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"restart while moving backward (offset past the loop)", [&] { restartVoice(backward()->index); }},
        {"retrigger on a backward voice",
         [&] {
             backward();
             triggerVoice(0, pingPong);
             setVoiceLevel(xmPlayer.channels[0].voice, 127);
             setVoicePan(xmPlayer.channels[0].voice, 255);
         }},
        {"start offset past a shorter sample",
         [&] {
             playSteady(0, pingPong, 44100, 255);
             setVoiceStartOffset(0, 11);
             triggerVoice(0, once);
         }},
        {"backward below the loop", [&] { backward()->position = 2 * one; }},
        {"backward beyond the loop", [&] { backward()->position = 50 * one; }},
        {"forward beyond the end", [&] { playSteady(0, forward, 44100, 255).position = 900 * one; }},
        {"ping-pong forward beyond the end", [&] { playSteady(0, pingPong, 30000, 255).position = (one << 20); }},
        {"once beyond the end", [&] { playSteady(0, once, 44100, 255).position = 13 * one; }},
    };
    const float unit = 1000.0f * 127 / 255;
    for (const Case& c : cases) {
        setUpMixer(44100);
        std::memset(xmPlayer.channels, 0, sizeof xmPlayer.channels);
        c.act();
        for (int call = 0; call < 20; ++call) {
            std::vector<float> out(2 * 37, 0.0f);
            mixVoices(out.data(), 37);
            for (int k = 0; k < 37; ++k)
                ASSERT_TRUE(out[2 * k + 1] >= 0.0f && out[2 * k + 1] < unit + 0.5f)
                    << c.name << ": frame " << k << " of call " << call << " reads " << out[2 * k + 1];
            for (int i = 0; i < renderedVoices; ++i) {
                const MixerVoice& v = mixerVoices[i];
                if (!v.sample) continue;
                std::uint64_t end = static_cast<std::uint64_t>(v.sample->loopStart + v.sample->loopLength) << 32;
                ASSERT_LE(v.position, end) << c.name << ": voice " << i;
            }
        }
    }
}

TEST_F(Mixer, StartOffsetBeyondTheSampleStartsAtZero) {
    XmSample s = makeSample(std::vector<std::int16_t>(100, 5));
    struct Case {
        int offset;
        std::uint64_t position;
    };
    // The sample has 100 values, so 99 is the last offset that can be used and 100 already falls
    // back to 0.
    for (Case c : {Case{40, 40 * one}, Case{99, 99 * one}, Case{100, 0}, Case{5000, 0}}) {
        xmPlayer.channels[1].voice = 1;
        // An idle voice keeps the trigger on voice 1; a sounding one would send it to the partner
        // voice.
        mixerVoices[1].sample = nullptr;
        setVoiceStartOffset(1, c.offset);
        triggerVoice(1, s);
        EXPECT_EQ(mixerVoices[1].position, c.position) << c.offset;
        // The trigger uses up the offset, so it does not carry over to the next note.
        EXPECT_EQ(mixerVoices[1].startOffset, 0);
    }
}

TEST_F(Mixer, RetriggerCrossFadesOnThePartnerVoice) {
    XmSample low = makeSample(std::vector<std::int16_t>(4000, 10000));
    XmSample high = makeSample(std::vector<std::int16_t>(4000, 20000));
    playSteady(2, low, 44100, 255);
    triggerVoice(2, high);
    // Voice 2 is sounding, so the new note goes to voice 34 and the channel follows it. Level and
    // pan are then set on 34, whose gain climbs from 0 while voice 2 falls to 0.
    ASSERT_EQ(xmPlayer.channels[2].voice, 34);
    setVoiceLevel(34, 127);
    setVoicePan(34, 255);
    MixerVoice& old = mixerVoices[2];
    MixerVoice& fresh = mixerVoices[34];
    EXPECT_EQ(old.sample, &low);
    EXPECT_EQ(old.targetA, 0);
    EXPECT_EQ(fresh.sample, &high);
    EXPECT_EQ(fresh.index, 34);
    EXPECT_EQ(fresh.currentA, 0);

    std::vector<float> out(2 * 200, 0.0f);
    mixVoices(out.data(), 200);
    const float unit = 127.0f / 255.0f;
    EXPECT_NEAR(out[1], 10000 * unit, 1.0f) << "the old note at full gain, the new one silent";
    // The two ramps cross over 128 frames, the ramp length at 44,100 Hz. At frame 64 each note is
    // at half gain, giving 15,000 * 127 / 255, about 7,471.
    for (int k = 0; k < 128; ++k) {
        float t = k / 128.0f;
        EXPECT_NEAR(out[2 * k + 1], (10000 * (1 - t) + 20000 * t) * unit, 2.0f) << k;
    }
    for (int k = 128; k < 200; ++k) EXPECT_NEAR(out[2 * k + 1], 20000 * unit, 0.01f) << k;
    EXPECT_EQ(old.currentA, 0);
    EXPECT_EQ(old.rampLeft, 0);
    // Current gains carry eight fraction bits, so a finished ramp stands at exactly target * 256.
    EXPECT_EQ(fresh.currentA, 127 * 256);
    EXPECT_NE(old.sample, nullptr) << "the faded voice keeps running silently";

    // The channel's next trigger goes back to voice 2, replacing the silent one.
    triggerVoice(2, low);
    EXPECT_EQ(xmPlayer.channels[2].voice, 2);
    EXPECT_EQ(mixerVoices[2].sample, &low);
}

TEST_F(Mixer, FramesCountEvenWhenOddlySplit) {
    // Mixing 1 + 2 + 3 ... frames gives the same as one call.
    XmSample s = makeSample({0, 3000, -3000, 1000, 7000, -2000, 500, 0}, loopPingPong, 2, 5);
    // A rate of 30,011 Hz gives a step with a long fraction, so loop edges and call boundaries
    // meet in many different ways.
    playSteady(0, s, 30011, 200);
    std::vector<float> whole(2 * 210, 0.0f);
    mixVoices(whole.data(), 210);
    setUpMixer(44100);
    playSteady(0, s, 30011, 200);
    std::vector<float> split(2 * 210, 0.0f);
    int done = 0;
    // The counts 1 to 20 add up to exactly 210. The comparison below is exact, so position,
    // direction and gain must all carry over between calls unchanged.
    for (int n = 1; done < 210; ++n) {
        int frames = std::min(n, 210 - done);
        mixVoices(split.data() + 2 * done, frames);
        done += frames;
    }
    EXPECT_EQ(whole, split);
}

namespace {

// A song that only starts voices: the test's own tick handler.
int ticksHandled = 0;
int firstTickVoices = 0;
// A tick handler receives the module alone, so the test passes its sample through this pointer. It
// has to be set before the first chunk is rendered and stay valid while the voice plays.
XmSample* loudSample = nullptr;
void startLoudVoices(XmModule&) {
    // Starts voices on the first tick and just counts later ones: channels 0 to 2 go fully left
    // and 3 to 5 fully right.
    if (ticksHandled++ == 0) {
        for (int i = 0; i < 3; ++i) playSteady(i, *loudSample, 44100, 0);
        for (int i = 3; i < 6; ++i) {
            playSteady(i, *loudSample, 44100, 255);
        }
        firstTickVoices = 6;
    }
}

}  // namespace

TEST_F(Mixer, RenderChunkCallsTheTickFirstAndClamps) {
    XmSample loud = makeSample(std::vector<std::int16_t>(5000, 32767));
    // The sample begins with 1,000 values at the negative limit and goes on at the positive one,
    // so both ends of the clamp are reached. Three voices sum to about 3 * 32,768 * 127 / 255 =
    // 48,959 in size.
    for (int i = 0; i < 1000; ++i) loud.data[i] = -32768;
    loudSample = &loud;
    ticksHandled = 0;
    XmModule module;
    module.defaultBpm = 125;
    module.defaultTempo = 6;
    module.channels = 6;
    ASSERT_TRUE(preparePlayback(&module, 0));
    module.tickHandler = startLoudVoices;
    renderChunk();
    EXPECT_EQ(ticksHandled, 2) << "ticks at frames 0 and 882";
    // The second chunk covers frames 884 to 1,767 and holds one tick, at 1,764.
    renderChunk();
    EXPECT_EQ(ticksHandled, 3);
    EXPECT_EQ(mixer.writeIndex, 2);
    // Three ticks cover 2,646 frames and two chunks use 1,768, so 878 are left before the next
    // tick.
    EXPECT_EQ(module.samplesLeft, 3 * 882 - 2 * 884);
    // Three voices of full-scale DC at 127/255 on one side: beyond 16 bits.
    EXPECT_EQ(mixer.ring[0], -32768) << "left, first frame: the tick ran before it";
    EXPECT_EQ(mixer.ring[1], -32768);
    EXPECT_EQ(mixer.ring[2 * 999], -32768);
    // Frame 1,500 lies in the second chunk, so this also shows that the chunks follow each other
    // in the ring without a gap.
    EXPECT_EQ(mixer.ring[2 * 1500], 32767);
    EXPECT_EQ(mixer.ring[2 * 1500 + 1], 32767);
    closeOutput();
    EXPECT_EQ(mixer.ring, nullptr);
    EXPECT_EQ(mixer.mixBuffer, nullptr);
}

namespace {

XmSample* quietSample = nullptr;
void startQuietVoice(XmModule&) {
    if (ticksHandled++ == 0) playSteady(0, *quietSample, 44100, 128);
}

std::int16_t firstLeftValue(int mode) {
    XmSample quiet = makeSample(std::vector<std::int16_t>(5000, -1000));
    quietSample = &quiet;
    ticksHandled = 0;
    XmModule module;
    module.defaultBpm = 125;
    module.channels = 1;
    // A new set-up for each call leaves voice 0 idle, so both rounding modes are measured on the
    // same single voice.
    setUpMixer(44100);
    preparePlayback(&module, 0);
    module.tickHandler = startQuietVoice;
    int saved = std::fegetround();
    // The mode is changed just around renderChunk, where the conversion takes place, and restored
    // before anything else runs.
    std::fesetround(mode);
    renderChunk();
    std::fesetround(saved);
    // Read before closeOutput, which sets the ring pointer to null.
    std::int16_t value = mixer.ring[0];
    closeOutput();
    return value;
}

}  // namespace

TEST_F(Mixer, ConversionRoundsInTheCurrentMode) {
    // -1000 x 63/255 = -247.06.
    EXPECT_EQ(firstLeftValue(FE_TONEAREST), -247);
    // Rounding down is the telling case: both nearest and cutting toward zero give -247, so -248
    // shows that the current mode is obeyed.
    EXPECT_EQ(firstLeftValue(FE_DOWNWARD), -248);
}
