#pragma once
// Signal blocks for the instrument samples: noise, filters, struck modes,
// plucked strings and seamless loops. Whole buffers of doubles in -1..1.
#include <vector>

using Signal = std::vector<double>;

struct Noise {
    unsigned long long state;
    double next();  // white, -1..1, repeatable
};

struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    double step(double x);
};
Biquad lowPass(double rate, double hz, double q);
Biquad highPass(double rate, double hz, double q);
Biquad bandPass(double rate, double hz, double q);
void filter(Signal& s, Biquad f);

// A decaying sine mode (60 dB down after t60 seconds) whose frequency
// glides by the factor `glide` over t60; a raised-cosine attack of `attack`
// seconds keeps it from clicking.
void addMode(Signal& s, double rate, double start, double hz, double amplitude, double t60, double glide = 1.0,
             double attack = 0.0008);
// Filtered noise with an exponential decay.
void addNoiseBurst(Signal& s, double rate, Noise& noise, Biquad shape, double start, double t60, double gain,
                   double attack = 0.0005);

// A plucked string (Karplus-Strong with a fractional-free integer period):
// `brightness` 0..1 is the initial excitation's bandwidth, `damping` how
// fast the highs die (0.5 = plain averaging).
Signal pluck(double rate, int period, int length, double brightness, double damping, Noise& noise);

// Makes [loopStart, loopEnd) play seamlessly when repeated: the last
// `crossfade` samples before loopEnd blend into those before loopStart.
void crossfadeLoop(Signal& s, int loopStart, int loopEnd, int crossfade);

void fadeIn(Signal& s, double rate, double seconds);
void fadeOut(Signal& s, double rate, double seconds);
void normalise(Signal& s, double peak);
