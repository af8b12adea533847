#pragma once
// Marsaglia–Zaman universal generator in single precision. Every table entry
// and every result is a multiple of 2^-24 in [0, 1), so float holds them
// exactly.

struct Ranmar {
    float u[98];  // u[1..97]; u[0] unused so the indices read as in the algorithm
    float c, cd, cm;
    int i97, j97;

    // Without explicit seeds: the pair 17985, 21338.
    Ranmar() { seed(17985, 21338); }
    // Out-of-range seeds (ij outside 0..31328 or kl outside 0..30081) fall
    // back to the pair 1231, 7354.
    void seed(int ij, int kl);
    float next();
};

// Drawn by the wrestler and bout set-up; seeded once at start-up.
extern Ranmar sessionRandom;
// Re-seeded at every bout; drawn by arena scripts and fracture.
extern Ranmar arenaRandom;

// The pair arenaRandom starts every bout from, so that an arena's random
// pieces and its fractures come out the same bout after bout.
constexpr int arenaSeedIJ = 1434, arenaSeedKL = 6431;
void seedArenaRandom();

// The start-up seed pair derived from a millisecond clock reading t; both
// are always within the generator's ranges.
void seedSessionRandomFromClock(unsigned t);
