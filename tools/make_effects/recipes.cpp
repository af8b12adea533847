#include "recipes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double peakLevel = 0.8;  // headroom for the codec's overshoot

// Noise shaped by a filter and an exponential decay, added with `gain`.
void addNoiseBurst(Signal& s, double rate, Noise& noise, Biquad shape, double start, double t60,
                   double gain) {
    Signal burst(s.size());
    for (double& x : burst) x = noise.next();
    filter(burst, shape);
    decay(burst, rate, start, t60);
    int first = static_cast<int>(start * rate);
    for (int i = first; i < static_cast<int>(s.size()); ++i) s[i] += gain * burst[i];
}

// The codec leaves a wandering low offset under any sound still fading out
// at the end of a frame, and the step from it to silence when the voice
// stops would be heard as a click. Three whole frames of true silence at
// the end bring its output back to zero.
constexpr int silentTail = 3 * 160;

void finish(Signal& s, double rate, double fadeIn, double fadeOut) {
    std::size_t length = s.size();
    s.resize(length - silentTail);
    normalise(s, peakLevel);
    fadeEnds(s, rate, fadeIn, fadeOut);
    s.resize(length, 0.0);
}

}  // namespace

Signal ringEdgeThud(double rate, int length) {
    // A straw-packed edge piece: heavy low modes that die fast, and the
    // rustle of the straw on top.
    Signal s(length);
    Noise noise{0x5eed0002};
    addMode(s, rate, 0.001, 96, 1.0, 0.13, 0.9);
    addMode(s, rate, 0.001, 212, 0.7, 0.09);
    addMode(s, rate, 0.001, 377, 0.45, 0.06);
    addMode(s, rate, 0.001, 641, 0.25, 0.04);
    addNoiseBurst(s, rate, noise, lowPass(rate, 900, 0.7), 0.001, 0.035, 0.9);
    addNoiseBurst(s, rate, noise, bandPass(rate, 2600, 0.9), 0.001, 0.02, 0.35);
    finish(s, rate, 0.0008, 0.04);
    return s;
}

Signal shatterCrack(double rate, int length) {
    // A sharp crack, then splinters: short bright pings whose density and
    // level fall away, over a low crunch.
    Signal s(length);
    Noise noise{0x5eed0001};
    addNoiseBurst(s, rate, noise, bandPass(rate, 1900, 0.6), 0.001, 0.05, 1.2);
    addMode(s, rate, 0.001, 170, 0.6, 0.08, 0.8);
    addMode(s, rate, 0.002, 310, 0.4, 0.06);
    double t = 0.004;
    for (int grain = 0; grain < 80 && t < 0.24; ++grain) {
        double u = 0.5 * (noise.next() + 1);
        double hz = 700 + 4300 * u * u;
        double level = 0.55 * std::exp(-t / 0.09) * (0.5 + 0.5 * std::fabs(noise.next()));
        addMode(s, rate, t, hz, level, 0.012 + 0.02 * std::fabs(noise.next()), 1.0, 0.0003);
        // Gaps grow as the pieces settle.
        t += 0.0015 + 0.007 * std::fabs(noise.next()) * (1 + t / 0.05);
    }
    finish(s, rate, 0.0008, 0.05);
    return s;
}

Signal footStamp(double rate, int length) {
    // The weight of the body on clay: a deep falling thump, the sole's
    // slap, and a little grit.
    Signal s(length);
    Noise noise{0x5eed0003};
    addMode(s, rate, 0.002, 62, 1.0, 0.24, 0.72, 0.002);
    addMode(s, rate, 0.002, 118, 0.55, 0.13, 0.85, 0.0015);
    addMode(s, rate, 0.002, 240, 0.25, 0.07);
    addNoiseBurst(s, rate, noise, lowPass(rate, 420, 0.8), 0.002, 0.09, 1.1);
    addNoiseBurst(s, rate, noise, bandPass(rate, 1500, 1.0), 0.002, 0.018, 0.45);
    addNoiseBurst(s, rate, noise, highPass(rate, 3000, 0.7), 0.004, 0.11, 0.05);
    saturate(s, 1.5);
    finish(s, rate, 0.001, 0.06);
    return s;
}

Signal bodySlap(double rate, int length) {
    // Flesh on flesh: a bright noise smack with a short meaty body.
    Signal s(length);
    Noise noise{0x5eed0004};
    addNoiseBurst(s, rate, noise, bandPass(rate, 1800, 0.8), 0.001, 0.035, 1.4);
    addNoiseBurst(s, rate, noise, bandPass(rate, 4200, 1.2), 0.001, 0.018, 0.5);
    addMode(s, rate, 0.001, 142, 0.55, 0.07, 0.9);
    addMode(s, rate, 0.001, 265, 0.3, 0.05);
    finish(s, rate, 0.0004, 0.03);
    return s;
}

Signal nodGrunt(double rate, int length) {
    // A glottal pulse train, falling in pitch, through the formants of a
    // closed "uh" with a nasal murmur, and a breath of air at each end.
    Signal source(length), breath(length);
    Noise noise{0x5eed0005};
    double phase = 0, previous = 0;
    double voiceEnd = 0.40;
    for (int i = 0; i < length; ++i) {
        double t = i / rate;
        if (t > voiceEnd) break;
        double f0 = 128 - 40 * (t / voiceEnd) + 2.5 * std::sin(2 * pi * 5.5 * t);
        f0 *= 1 + 0.01 * noise.next();  // jitter keeps it from buzzing
        phase += f0 / rate;
        if (phase >= 1) phase -= 1;
        // Rosenberg pulse: open for 60 % of the period, then closed.
        double p = phase < 0.4 ? 0.5 * (1 - std::cos(pi * phase / 0.4))
                 : phase < 0.6 ? std::cos(0.5 * pi * (phase - 0.4) / 0.2) : 0.0;
        double env = std::min(1.0, t / 0.03) * std::exp(-3.2 * std::max(0.0, t - 0.06));
        if (t > voiceEnd - 0.05) env *= (voiceEnd - t) / 0.05;
        // The pulse's slope, as the lips radiate it: brighter than the
        // pulse itself, so the upper formants speak.
        source[i] = env * (p - previous) * rate / 600;
        previous = p;
    }
    for (int i = 0; i < length; ++i) {
        double t = i / rate;
        double env = t < 0.04 ? 0.03 * std::sin(pi * t / 0.04)
                   : (t > 0.36 && t < 0.56) ? 0.025 * std::sin(pi * (t - 0.36) / 0.2) : 0.0;
        breath[i] = env * noise.next();
    }
    struct Formant { double hz, q, gain; };
    const Formant formants[] = {{270, 3, 0.9}, {560, 5, 1.0}, {1050, 8, 0.45}, {2450, 12, 0.18}};
    Signal s(length);
    for (const Formant& f : formants) {
        Signal band = source;
        filter(band, bandPass(rate, f.hz, f.q));
        for (int i = 0; i < length; ++i) s[i] += f.gain * band[i];
    }
    filter(breath, bandPass(rate, 1300, 0.8));
    for (int i = 0; i < length; ++i) s[i] += breath[i];
    finish(s, rate, 0.004, 0.08);
    return s;
}

Signal cubeKnock(double rate, int length) {
    // A hollow wooden cube landing: bright wood modes over a dull thud.
    Signal s(length);
    Noise noise{0x5eed0006};
    addMode(s, rate, 0.001, 318, 0.8, 0.09);
    addMode(s, rate, 0.001, 781, 0.6, 0.06);
    addMode(s, rate, 0.001, 1307, 0.4, 0.045);
    addMode(s, rate, 0.001, 2153, 0.25, 0.03);
    addMode(s, rate, 0.001, 3390, 0.12, 0.02);
    addMode(s, rate, 0.001, 92, 0.7, 0.07, 0.85);
    addNoiseBurst(s, rate, noise, lowPass(rate, 1100, 0.7), 0.001, 0.02, 0.6);
    finish(s, rate, 0.0006, 0.04);
    return s;
}
