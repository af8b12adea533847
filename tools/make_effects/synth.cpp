/*
 * Builds sounds in plain sample buffers: sine modes are added to what a buffer already holds,
 * while filters, decays, fades and level changes rewrite it in place. A Biquad carries its state
 * from one sample to the next, so it must be fed in time order. Nothing here allocates or resizes
 * a buffer; the caller fixes its length first.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double pi = 3.14159265358979323846;
}

double Noise::next() {
    // 64-bit LCG (Knuth's MMIX constants); the top 32 bits are plenty here.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top 32 bits span 0 to 4294967295, so the result runs from -1 to just under 1.
    return static_cast<double>(state >> 32) / 2147483648.0 - 1.0;
}

double Biquad::step(double x) {
    double y = b0 * x + z1;
    // z1 needs the old z2, so it has to be updated first.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
}

namespace {
Biquad normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
    Biquad f;
    f.b0 = b0 / a0; f.b1 = b1 / a0; f.b2 = b2 / a0;
    f.a1 = a1 / a0; f.a2 = a2 / a0;
    return f;
}
}  // namespace

Biquad lowPass(double rate, double hz, double q) {
    double w = 2 * pi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    return normalised((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad highPass(double rate, double hz, double q) {
    double w = 2 * pi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    return normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad bandPass(double rate, double hz, double q) {
    double w = 2 * pi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    return normalised(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

// The filter comes in by value, so the caller's copy keeps its state and can serve another buffer.
void filter(Signal& s, Biquad f) {
    for (double& x : s) x = f.step(x);
}

void addMode(Signal& s, double rate, double start, double hz, double amplitude, double t60,
             double glide, double attack) {
    double phase = 0;
    int first = static_cast<int>(start * rate);
    // ln(1000) = 6.9078: 60 dB.
    double k = 6.907755 / t60;
    for (int i = first; i < static_cast<int>(s.size()); ++i) {
        double t = (i - first) / rate;
        double f = hz * std::pow(glide, std::min(t / t60, 1.0));
        // Summing the phase keeps the sine continuous while f glides; sin(2 pi f t) would bend the
        // pitch too far.
        phase += 2 * pi * f / rate;
        double env = amplitude * std::exp(-k * t);
        if (t < attack) env *= 0.5 - 0.5 * std::cos(pi * t / attack);
        s[i] += env * std::sin(phase);
    }
}

void decay(Signal& s, double rate, double start, double t60) {
    double k = 6.907755 / t60;
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        double t = i / rate - start;
        if (t > 0) s[i] *= std::exp(-k * t);
    }
}

void fadeEnds(Signal& s, double rate, double fadeIn, double fadeOut) {
    int n = static_cast<int>(s.size());
    // At least one sample is faded even for a zero length, so the end samples still land on zero.
    int in = std::max(1, static_cast<int>(fadeIn * rate));
    int out = std::max(1, static_cast<int>(fadeOut * rate));
    for (int i = 0; i < n && i < in; ++i) s[i] *= 0.5 - 0.5 * std::cos(pi * i / in);
    for (int i = 0; i < n && i < out; ++i) s[n - 1 - i] *= 0.5 - 0.5 * std::cos(pi * i / out);
}

void normalise(Signal& s, double peak) {
    double m = 0;
    for (double x : s) m = std::max(m, std::fabs(x));
    if (m > 0) for (double& x : s) x *= peak / m;
}

void saturate(Signal& s, double drive) {
    // Dividing by tanh(drive) maps 1.0 back to 1.0. A drive of 0 would give 0/0.
    for (double& x : s) x = std::tanh(drive * x) / std::tanh(drive);
}
