/*
 * Generates and edits sample buffers for instruments. Modes and noise bursts are added on top of a
 * buffer's content, pluck returns a new buffer, and the loop, fade and level functions rewrite one
 * in place. Random numbers come from a Noise that the caller owns and passes by reference, so the
 * order of calls decides which values each sound receives. Biquads are passed by value and leave
 * the caller's filter untouched.
 */
#include "dsp.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double pi = 3.14159265358979323846;

Biquad normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
    Biquad f;
    f.b0 = b0 / a0; f.b1 = b1 / a0; f.b2 = b2 / a0;
    f.a1 = a1 / a0; f.a2 = a2 / a0;
    return f;
}
}  // namespace

double Noise::next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 32) / 2147483648.0 - 1.0;
}

double Biquad::step(double x) {
    double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
}

Biquad lowPass(double rate, double hz, double q) {
    double w = 2 * pi * hz / rate, c = std::cos(w), a = std::sin(w) / (2 * q);
    return normalised((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}
Biquad highPass(double rate, double hz, double q) {
    double w = 2 * pi * hz / rate, c = std::cos(w), a = std::sin(w) / (2 * q);
    return normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}
Biquad bandPass(double rate, double hz, double q) {
    double w = 2 * pi * hz / rate, c = std::cos(w), a = std::sin(w) / (2 * q);
    return normalised(a, 0, -a, 1 + a, -2 * c, 1 - a);
}
void filter(Signal& s, Biquad f) {
    for (double& x : s) x = f.step(x);
}

void addMode(Signal& s, double rate, double start, double hz, double amplitude, double t60, double glide,
             double attack) {
    double phase = 0, k = 6.907755 / t60;
    int first = static_cast<int>(start * rate);
    // Indexing starts at `first`, so `start` must not be negative; a start past the end adds
    // nothing.
    for (int i = first; i < static_cast<int>(s.size()); ++i) {
        double t = (i - first) / rate;
        phase += 2 * pi * hz * std::pow(glide, std::min(t / t60, 1.0)) / rate;
        double env = amplitude * std::exp(-k * t);
        if (t < attack) env *= 0.5 - 0.5 * std::cos(pi * t / attack);
        s[i] += env * std::sin(phase);
    }
}

void addNoiseBurst(Signal& s, double rate, Noise& noise, Biquad shape, double start, double t60, double gain,
                   double attack) {
    double k = 6.907755 / t60;
    int first = static_cast<int>(start * rate);
    // One noise value is drawn per sample up to the end of the buffer, even when the burst has
    // long died away. A longer buffer therefore changes the noise that later bursts get.
    for (int i = first; i < static_cast<int>(s.size()); ++i) {
        double t = (i - first) / rate;
        double env = gain * std::exp(-k * t);
        if (t < attack) env *= t / attack;
        s[i] += env * shape.step(noise.next());
    }
}

// `line` is a ring holding one period. Each step outputs the oldest value and stores a damped mix
// of it and its successor, which comes out again `period` samples later. The mix reads `damping`
// samples ahead, so the true period is about period - damping.
Signal pluck(double rate, int period, int length, double brightness, double damping, Noise& noise) {
    std::vector<double> line(period);
    // Excitation: noise low-passed to set the pluck's brightness.
    Biquad shape = lowPass(rate, 300 + brightness * rate * 0.4, 0.7);
    for (double& x : line) x = shape.step(noise.next());
    double mean = 0;
    for (double x : line) mean += x / period;
    // The averaging passes a constant offset unchanged and only the 0.998 wears it down, so it is
    // removed before the string starts.
    for (double& x : line) x -= mean;
    Signal s(length);
    int p = 0;
    for (int i = 0; i < length; ++i) {
        int q = (p + 1) % period;
        double out = line[p];
        line[p] = 0.998 * ((1 - damping) * line[p] + damping * line[q]);
        s[i] = out;
        p = q;
    }
    return s;
}

void crossfadeLoop(Signal& s, int loopStart, int loopEnd, int crossfade) {
    // The limits keep `before` from going negative and `end` inside the loop, so the samples read
    // are never ones already blended.
    crossfade = std::min({crossfade, loopStart, loopEnd - loopStart});
    for (int j = 0; j < crossfade; ++j) {
        // w stays strictly between 0 and 1 and rises towards the end: the last loop sample is
        // almost s[loopStart - 1], which leads naturally into s[loopStart].
        double w = 0.5 - 0.5 * std::cos(pi * (j + 1) / (crossfade + 1));
        int end = loopEnd - crossfade + j;
        int before = loopStart - crossfade + j;
        s[end] = s[end] * (1 - w) + s[before] * w;
    }
}

void fadeIn(Signal& s, double rate, double seconds) {
    int n = std::min<int>(s.size(), std::max(1, static_cast<int>(seconds * rate)));
    for (int i = 0; i < n; ++i) s[i] *= 0.5 - 0.5 * std::cos(pi * i / n);
}
void fadeOut(Signal& s, double rate, double seconds) {
    int size = static_cast<int>(s.size());
    // The fade is cut to the buffer's length, and an empty buffer gives n = 0 and no access.
    int n = std::min(size, std::max(1, static_cast<int>(seconds * rate)));
    for (int i = 0; i < n; ++i) s[size - 1 - i] *= 0.5 - 0.5 * std::cos(pi * i / n);
}
void normalise(Signal& s, double peak) {
    double m = 0;
    for (double x : s) m = std::max(m, std::fabs(x));
    // Silence is left alone, which avoids dividing by zero.
    if (m > 0)
        for (double& x : s) x *= peak / m;
}
