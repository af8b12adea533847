/*
 * Synthesises the module's instruments and packs them as 16-bit samples with panning, volume
 * envelope and tuning. A maker builds a Signal in doubles, sets its level and hands it to base,
 * which quantises it, so changes to the waveform must come before that call; loop, sustain and
 * tuning are set on the returned Instrument. Noise is seeded with a constant inside each
 * instrument that uses it, so editing one leaves the noise of the others as it was.
 * makeInstruments gathers the results in a fixed order and ends the program if a loop would click.
 */
#include "instruments.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "dsp.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// Full scale 1.0 becomes 32767. The clamp is symmetric, so -32768 does not occur and overshoot is
// cut off instead of wrapping round.
std::vector<std::int16_t> quantise(const Signal& s) {
    std::vector<std::int16_t> out(s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(std::lround(s[i] * 32767.0), -32767L, 32767L));
    return out;
}

// Sets relativeNote and finetune so that a sample recorded at `rate` with
// its fundamental at `hertz` sounds at its true pitch for every note.
void tune(Instrument& in, double rate, double hertz) {
    // The note (0-based, A-4 = 57) the sample sounds at when played at its own rate.
    double native = 57 + 12 * std::log2(hertz / 440.0);
    // XM plays note n at 8363 x 2^((n + relative - 48) / 12) Hz.
    double shift = 48 - native + 12 * std::log2(rate / 8363.0);
    // The nearest whole semitone goes here and the rest, in 1/128 semitones, into finetune. For
    // 261.6256 Hz at 16000 Hz the shift is 11.23, giving 11 and 30; at 22050 Hz it is 16.78,
    // giving 17 and -28.
    in.relativeNote = static_cast<int>(std::lround(shift));
    in.finetune = std::clamp(static_cast<int>(std::lround((shift - in.relativeNote) * 128)), -128, 127);
}

// Percussion plays at its own rate on C-4.
void tuneToC4(Instrument& in, double rate) { tune(in, rate, 261.6256); }

// Fields not set here keep the Instrument's defaults, so an instrument without a loop simply
// leaves the loop fields alone.
Instrument base(const char* name, const Signal& s, int panning, std::vector<EnvelopePoint> envelope) {
    Instrument in;
    in.name = name;
    in.data = quantise(s);
    in.panning = panning;
    in.envelope = std::move(envelope);
    return in;
}

// A drum membrane: a gliding fundamental, its inharmonic overtones
// (circular membrane ratios), the stick's knock and the air of the body.
Signal drum(double rate, double seconds, double hz, double t60, double glide, double stick, Noise& noise) {
    Signal s(static_cast<int>(seconds * rate));
    addMode(s, rate, 0, hz, 1.0, t60, glide, 0.002);
    // The higher the overtone, the sooner it dies: with t60 = 0.85 s this one, at 1.59 times the
    // fundamental, lasts about 0.38 s.
    addMode(s, rate, 0, hz * 1.59, 0.45, t60 * 0.45, glide);
    addMode(s, rate, 0, hz * 2.14, 0.3, t60 * 0.3, glide);
    addMode(s, rate, 0, hz * 2.65, 0.18, t60 * 0.22);
    // Both bursts draw from the same generator one after the other, so swapping them changes the
    // sound.
    addNoiseBurst(s, rate, noise, lowPass(rate, hz * 3, 0.7), 0, t60 * 0.25, 0.8);
    addNoiseBurst(s, rate, noise, bandPass(rate, 1800, 0.8), 0, 0.015, stick);
    return s;
}

Instrument makeOdaiko() {
    const double rate = 16000;
    Noise noise{101};
    Signal s = drum(rate, 0.8, 58, 0.85, 0.88, 0.35, noise);
    // The summed modes and bursts can exceed 1.0, so the level is set before quantising. The fade
    // comes afterwards and can only lower it.
    normalise(s, 0.95);
    fadeOut(s, rate, 0.1);
    Instrument in = base("odaiko", s, 128, {{0, 64}, {30, 60}, {70, 0}});
    tuneToC4(in, rate);
    return in;
}

Instrument makeNagado() {
    const double rate = 16000;
    Noise noise{102};
    Signal s = drum(rate, 0.45, 118, 0.42, 0.9, 0.5, noise);
    normalise(s, 0.95);
    fadeOut(s, rate, 0.06);
    Instrument in = base("nagado", s, 112, {{0, 64}, {20, 56}, {40, 0}});
    tuneToC4(in, rate);
    return in;
}

Instrument makeShime() {
    const double rate = 22050;
    Noise noise{103};
    Signal s = drum(rate, 0.22, 340, 0.14, 0.97, 0.9, noise);
    // Adds a bright rattle to the knock already in drum(). It continues the same noise sequence,
    // so it is not a copy of the earlier bursts.
    addNoiseBurst(s, rate, noise, highPass(rate, 3500, 0.7), 0, 0.02, 0.25);
    normalise(s, 0.9);
    fadeOut(s, rate, 0.04);
    Instrument in = base("shime", s, 150, {{0, 64}, {14, 0}});
    in.sixteenBit = false;
    tuneToC4(in, rate);
    return in;
}

Instrument makeRimKa() {
    const double rate = 22050;
    Noise noise{104};
    Signal s(static_cast<int>(0.08 * rate));
    // Three steady modes without glide, the highest dying first, so the click darkens as it fades.
    addMode(s, rate, 0, 1150, 0.8, 0.035);
    addMode(s, rate, 0, 2480, 0.5, 0.025);
    addMode(s, rate, 0, 3900, 0.25, 0.015);
    addNoiseBurst(s, rate, noise, highPass(rate, 2000, 0.7), 0, 0.008, 0.6, 0.0002);
    normalise(s, 0.9);
    fadeOut(s, rate, 0.02);
    Instrument in = base("ka", s, 96, {{0, 64}, {6, 0}});
    in.sixteenBit = false;
    tuneToC4(in, rate);
    return in;
}

Instrument makeHyoshigi() {
    const double rate = 22050;
    Noise noise{105};
    Signal s(static_cast<int>(0.16 * rate));
    // The glide of 1.0 is only spelled out to reach the attack, which is shortened to 0.3 ms,
    // about 7 samples, for a harder onset than the default 0.8 ms.
    addMode(s, rate, 0, 1760, 1.0, 0.1, 1.0, 0.0003);
    addMode(s, rate, 0, 2960, 0.5, 0.06);
    addMode(s, rate, 0, 4420, 0.2, 0.03);
    addNoiseBurst(s, rate, noise, bandPass(rate, 3000, 1.0), 0, 0.006, 0.5, 0.0002);
    normalise(s, 0.9);
    fadeOut(s, rate, 0.03);
    Instrument in = base("hyoshigi", s, 160, {{0, 64}, {12, 0}});
    in.sixteenBit = false;
    tuneToC4(in, rate);
    return in;
}

Instrument makeKane() {
    const double rate = 22050;
    Noise noise{106};
    Signal s(static_cast<int>(0.45 * rate));
    // Columns are frequency in Hz, amplitude and t60 in seconds. The amplitudes sum to 2.85, which
    // normalise brings back into range.
    const double partials[][3] = {{1210, 1.0, 0.5}, {1730, 0.6, 0.4}, {2890, 0.5, 0.3},
                                  {3410, 0.35, 0.25}, {4630, 0.25, 0.15}, {5270, 0.15, 0.1}};
    for (const auto& p : partials) addMode(s, rate, 0, p[0], p[1], p[2]);
    addNoiseBurst(s, rate, noise, highPass(rate, 3000, 0.7), 0, 0.03, 0.4);
    normalise(s, 0.85);
    fadeOut(s, rate, 0.1);
    Instrument in = base("kane", s, 176, {{0, 64}, {20, 40}, {40, 0}});
    in.sixteenBit = false;
    tuneToC4(in, rate);
    return in;
}

// A plucked string sample with a looped, slowly fading tail; the envelope
// ends it. The loop spans whole periods of the string.
Instrument pluckedString(const char* name, int period, double brightness, double damping, double snap,
                         int panning, std::vector<EnvelopePoint> envelope, unsigned long long seed) {
    const double rate = 16000;
    Noise noise{seed};
    int length = static_cast<int>(0.55 * rate);
    Signal s = pluck(rate, period, length, brightness, damping, noise);
    // With snap 0, as for the koto, the burst is skipped and the string is left as plucked.
    if (snap > 0) addNoiseBurst(s, rate, noise, bandPass(rate, 1500, 0.9), 0, 0.03, snap);
    // Slight curvature adds the twang of the bridge.
    for (double& x : s) x = std::tanh(1.6 * x) / std::tanh(1.6);
    // The two-tap average shortens the loop by `damping` samples.
    double effectivePeriod = period - damping;
    int loopPeriods = 6;
    // Several periods are looped because one is not a whole number of samples. With period 61 and
    // damping 0.45, six periods of 60.55 make 363.3, rounded to 363, an error of only 0.05 samples
    // per period.
    int loopLength = static_cast<int>(std::lround(loopPeriods * effectivePeriod));
    int loopEnd = length - 1;
    int loopStart = loopEnd - loopLength;
    // Blending over half the loop hides that rounding and the string's decay between the loop's
    // start and end. For the koto, samples 8618 to 8798 are mixed with 8255 to 8435.
    crossfadeLoop(s, loopStart, loopEnd, loopLength / 2);
    s.resize(loopEnd + 1);
    normalise(s, 0.9);
    fadeIn(s, rate, 0.0005);
    Instrument in = base(name, s, panning, std::move(envelope));
    in.loopStart = loopStart;
    in.loopLength = loopLength;
    in.fadeout = 1024;
    // Tuning uses the shortened period, 16000 / 60.55 = 264.2 Hz for the koto; the nominal 61
    // would leave it sharp.
    tune(in, rate, rate / effectivePeriod);
    return in;
}

Instrument makeShakuhachi() {
    const double rate = 16000;
    const int period = 61;  // 262.3 Hz
    Noise noise{109};
    // 32 periods of lead-in, 90 of loop and one sample beyond the loop's end: 1952 + 5490 + 1 =
    // 7443.
    int length = 4 * period * 8 + period * 90 + 1;
    Signal tone(length), breath(length);
    double hz = rate / period;
    for (int i = 0; i < length; ++i) {
        double t = i / rate;
        double ph = 2 * pi * hz * t;
        // Mostly fundamental, a little octave and twelfth: a hollow bore.
        double onset = std::min(1.0, t / 0.07);
        tone[i] = onset * (std::sin(ph) + 0.22 * std::sin(2 * ph + 0.3) + 0.1 * std::sin(3 * ph + 1.1) +
                           0.03 * std::sin(4 * ph));
    }
    // Breath: noise around the fundamental's harmonics, loudest at the chiff.
    Biquad b1 = bandPass(rate, hz, 6), b2 = bandPass(rate, 2 * hz, 5), b3 = highPass(rate, 2500, 0.7);
    for (int i = 0; i < length; ++i) {
        double t = i / rate;
        double n = noise.next();
        double chiff = 1.0 + 3.0 * std::exp(-t / 0.03);
        breath[i] = chiff * (0.35 * b1.step(n) * 3 + 0.2 * b2.step(n) * 3 + 0.05 * b3.step(n));
    }
    Signal s(length);
    for (int i = 0; i < length; ++i) s[i] = 0.8 * tone[i] + 0.25 * breath[i];
    int loopStart = 4 * period * 8;  // past the chiff
    int loopLength = period * 90;
    // The tone repeats every 61 samples and needs no blending; the crossfade is for the breath
    // noise. It reads from sample 1220 on, after the tone's onset has finished at 1120. A longer
    // onset or crossfade would mix unequal levels.
    crossfadeLoop(s, loopStart, loopStart + loopLength, period * 12);
    s.resize(loopStart + loopLength + 1);
    normalise(s, 0.9);
    fadeIn(s, rate, 0.002);
    // Swell in, hold while the key is down, die away after the key off.
    Instrument in = base("shakuhachi", s, 144, {{0, 0}, {4, 64}, {12, 50}, {26, 0}});
    // Counted from zero, this is the point {12, 50}.
    in.sustainPoint = 2;
    in.loopStart = loopStart;
    in.loopLength = loopLength;
    in.fadeout = 512;
    in.vibratoType = 0;
    in.vibratoSweep = 48;
    in.vibratoDepth = 4;
    in.vibratoRate = 14;
    tune(in, rate, hz);
    return in;
}

Instrument makeBass() {
    const double rate = 11025;
    const int period = 168;  // 65.6 Hz, a C-2
    int length = static_cast<int>(0.5 * rate);
    double hz = rate / period;
    Signal s(length);
    for (int i = 0; i < length; ++i) {
        double t = i / rate, ph = 2 * pi * hz * t;
        // A round tone with a brighter thumb at the start.
        double bright = 0.5 * std::exp(-t / 0.05);
        s[i] = std::sin(ph) + (0.35 + bright) * std::sin(2 * ph) + (0.12 + bright * 0.6) * std::sin(3 * ph) +
               bright * 0.3 * std::sin(4 * ph);
    }
    // The loop starts at sample 3360, about 0.3 s in, where `bright` has fallen to about 0.001.
    // The wave then repeats almost exactly, so eight whole periods join without a crossfade.
    int loopStart = period * 20, loopLength = period * 8;
    s.resize(loopStart + loopLength + 1);
    normalise(s, 0.9);
    fadeIn(s, rate, 0.003);
    Instrument in = base("bass", s, 128, {{0, 64}, {10, 52}, {48, 26}, {110, 0}});
    in.loopStart = loopStart;
    in.loopLength = loopLength;
    in.fadeout = 2048;
    tune(in, rate, hz);
    return in;
}

Instrument makeDrone() {
    const double rate = 11025;
    const int period = 84;  // 131.25 Hz, a C-3
    // In 5880 samples the three voices complete 70, 71 and 69 cycles, and their harmonics whole
    // multiples of these. Changing the 70 here means changing the detune ratios too.
    int length = period * 70;
    double hz = rate / period;
    Signal s(length);
    // Three slightly detuned voices of a reed organ; their beating repeats
    // exactly over the loop because each completes whole cycles in it.
    const double detune[] = {1.0, 71.0 / 70.0, 69.0 / 70.0};
    for (int i = 0; i < length; ++i) {
        double t = i / rate;
        for (double d : detune) {
            double ph = 2 * pi * hz * d * t;
            s[i] += std::sin(ph) + 0.5 * std::sin(2 * ph) + 0.3 * std::sin(3 * ph) + 0.15 * std::sin(5 * ph);
        }
    }
    // No fade follows, since the whole buffer is the loop and a fade would dip on each repeat. The
    // voices start at phase zero, so the onset needs none.
    normalise(s, 0.8);
    Instrument in = base("drone", s, 128, {{0, 0}, {40, 56}, {60, 48}, {130, 0}});
    in.sustainPoint = 2;
    in.loopStart = 0;
    in.loopLength = length;
    in.fadeout = 256;
    tune(in, rate, hz);
    return in;
}

Instrument makeSuzu() {
    const double rate = 22050;
    Noise noise{112};
    Signal s(static_cast<int>(0.35 * rate));
    for (int k = 0; k < 18; ++k) {
        // The jingles start 2 to 32 ms in, spread out so that they do not sound as one stroke.
        // Their pitches lie between 4200 and 8000 Hz, below half the rate, so they do not alias.
        double start = 0.002 + 0.03 * std::fabs(noise.next());
        double hz = 4200 + 3800 * std::fabs(noise.next());
        addMode(s, rate, start, hz, 0.3 + 0.2 * std::fabs(noise.next()), 0.12 + 0.1 * std::fabs(noise.next()));
    }
    addNoiseBurst(s, rate, noise, highPass(rate, 6000, 0.7), 0, 0.05, 0.3);
    normalise(s, 0.8);
    fadeOut(s, rate, 0.06);
    fadeIn(s, rate, 0.001);
    Instrument in = base("suzu", s, 200, {{0, 64}, {22, 0}});
    in.sixteenBit = false;
    tuneToC4(in, rate);
    return in;
}

Instrument makeClap() {
    const double rate = 22050;
    Noise noise{113};
    Signal s(static_cast<int>(0.2 * rate));
    // Bursts start at 0, 9, 18 and 27 ms. The first three have dropped 45 dB by the time the next
    // begins, so they stay distinct; the last rings for 90 ms as the tail.
    for (int k = 0; k < 4; ++k)
        addNoiseBurst(s, rate, noise, bandPass(rate, 1300, 1.2), 0.009 * k, k == 3 ? 0.09 : 0.012, 1.0, 0.0004);
    normalise(s, 0.9);
    fadeOut(s, rate, 0.04);
    Instrument in = base("tebyoshi", s, 80, {{0, 64}, {12, 0}});
    in.sixteenBit = false;
    tuneToC4(in, rate);
    return in;
}

Instrument makeDora() {
    const double rate = 16000;
    Noise noise{114};
    Signal s(static_cast<int>(1.2 * rate));
    // Columns as in makeKane. The pair at 143 and 147.5 Hz beats about 4.5 times a second.
    const double partials[][3] = {{143, 1.0, 1.5}, {147.5, 0.7, 1.3}, {231, 0.6, 1.1}, {312, 0.5, 0.9},
                                  {396, 0.4, 0.8}, {517, 0.35, 0.6}, {688, 0.25, 0.5}, {903, 0.2, 0.4}};
    for (const auto& p : partials) addMode(s, rate, 0, p[0], p[1], p[2], 0.99, 0.01);
    addNoiseBurst(s, rate, noise, bandPass(rate, 900, 0.6), 0, 0.5, 0.25, 0.01);
    normalise(s, 0.85);
    fadeOut(s, rate, 0.3);
    Instrument in = base("dora", s, 128, {{0, 64}, {40, 48}, {96, 0}});
    in.sixteenBit = false;
    tuneToC4(in, rate);
    return in;
}

Instrument makeRin() {
    const double rate = 11025;
    Signal s(static_cast<int>(1.1 * rate));
    // Bowl modes: strongly inharmonic, the low pair beating slowly.
    const double hz = 523.25;  // sounds as C-5 on C-5
    // Columns are the ratio to hz, amplitude and t60. The first two modes lie about 2.1 Hz apart,
    // which sets the speed of the beating.
    const double partials[][3] = {{1.0, 1.0, 1.8}, {1.004, 0.5, 1.8}, {2.71, 0.45, 1.0}, {5.13, 0.2, 0.5}};
    for (const auto& p : partials) addMode(s, rate, 0, hz * p[0], p[1], p[2], 1.0, 0.001);
    normalise(s, 0.85);
    // After 1.1 s the lowest modes are only about 37 dB down, so without this fade the sample
    // would stop with a click.
    fadeOut(s, rate, 0.2);
    Instrument in = base("rin", s, 100, {{0, 64}, {70, 52}, {120, 0}});
    tune(in, rate, hz);
    return in;
}

// A loop must join without a step: the jump from its last sample back to
// its first may be no larger than the sample's own largest step inside the
// loop.
void checkLoops(const std::vector<Instrument>& instruments) {
    // The check runs on the quantised data, so it sees the steps that are played. Instruments with
    // loop length 0 are skipped.
    for (const Instrument& in : instruments) {
        if (in.loopLength == 0) continue;
        const std::vector<std::int16_t>& d = in.data;
        int first = in.loopStart, last = in.loopStart + in.loopLength - 1;
        int largest = 0;
        for (int i = first + 1; i <= last; ++i) largest = std::max(largest, std::abs(d[i] - d[i - 1]));
        int seam = std::abs(d[first] - d[last]);
        // A seam equal to the largest inner step still passes. A failure stops the program at once
        // with status 1, before any instrument is returned.
        if (seam > largest) {
            std::fprintf(stderr, "make_module: the loop of %s clicks (%d > %d)\n", in.name.c_str(), seam, largest);
            std::exit(1);
        }
    }
}

}  // namespace

std::vector<Instrument> makeInstruments() {
    // The position in this list plus one is the number used by InstrumentNumber, so the koto, at
    // index 6, is 7. Entries must be added or moved in both places together.
    std::vector<Instrument> instruments = {
        makeOdaiko(),
        makeNagado(),
        makeShime(),
        makeRimKa(),
        makeHyoshigi(),
        makeKane(),
        pluckedString("koto", 61, 0.55, 0.45, 0.0, 104, {{0, 64}, {16, 44}, {60, 18}, {120, 0}}, 107),
        pluckedString("shamisen", 61, 0.9, 0.3, 0.35, 168, {{0, 64}, {8, 36}, {40, 12}, {70, 0}}, 108),
        makeShakuhachi(),
        makeBass(),
        makeDrone(),
        makeSuzu(),
        makeClap(),
        makeDora(),
        makeRin(),
    };
    checkLoops(instruments);
    return instruments;
}
