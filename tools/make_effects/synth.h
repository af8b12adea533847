#pragma once
// Small signal-building blocks for the effect generator: a repeatable noise
// source, biquad filters, decaying modes and envelopes. Everything works in
// doubles on whole buffers; the recipes combine them.
#include <vector>

using Signal = std::vector<double>;

// Repeatable white noise in -1..1 (the assets must not change between runs).
struct Noise {
    unsigned long long state;
    double next();
};

// Transposed direct form II biquad (RBJ cookbook coefficients).
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
    double step(double x);
};
Biquad lowPass(double rate, double hz, double q);
Biquad highPass(double rate, double hz, double q);
Biquad bandPass(double rate, double hz, double q);  // 0 dB peak gain

void filter(Signal& s, Biquad f);

// Adds a sine mode that starts at `start` seconds with `amplitude` and decays
// by 60 dB in `t60` seconds; its frequency glides by `glide` (a factor
// reached after t60). A short raised-cosine attack keeps the onset soft.
void addMode(Signal& s, double rate, double start, double hz, double amplitude, double t60,
             double glide = 1.0, double attack = 0.0005);

// Multiplies by an exponential decay starting at `start`.
void decay(Signal& s, double rate, double start, double t60);

// Fades both ends with raised-cosine ramps of the given lengths in seconds,
// so the sound starts and ends on zero without a step.
void fadeEnds(Signal& s, double rate, double fadeIn, double fadeOut);

// Scales so that the largest magnitude is `peak` (of full scale 1.0).
void normalise(Signal& s, double peak);

// Soft saturation, for a denser body without hard clipping.
void saturate(Signal& s, double drive);
