#include <algorithm>
#include <cmath>

#include "texgen/texture_operations.h"
#include "texgen/texture_pixels.h"

constexpr int firstOctaveSpacing = 128;

// Cosine easing between lattice points in 1/256 steps.
int octaveWeight(int j, int spacing) {
    double angle = j * static_cast<double>(texturePi) / spacing;
    return static_cast<int>((1.0 - std::cos(angle)) * 0.5 * 256.0);
}

// One octave of value noise in 16.16 fixed point: lattice values of
// amplitude a every s pixels, eased along the lattice rows, then down every
// column between the lattice rows. Lattice points keep their values (w(0) = 0).
// s is a power of two, so x mod s is x & (s - 1).
static void octave(std::int32_t* m, std::int32_t noiseSeed, int s, int a) {
    std::fill(m, m + texturePixelCount, 0);
    int i = 0;
    for (int y = 0; y < textureSize; y += s) {
        for (int x = 0; x < textureSize; x += s) {
            int h = latticeHash(noiseSeed, i++) & 255;
            m[(y << 8) | x] = static_cast<int>(static_cast<float>(h) * (static_cast<float>(a) / 256.0f)) << 16;
        }
    }
    int w[firstOctaveSpacing];
    for (int j = 0; j < s; ++j) w[j] = octaveWeight(j, s);
    for (int y = 0; y < textureSize; y += s) {
        std::int32_t* row = m + (y << 8);
        for (int x = 0; x < textureSize; ++x) {
            int base = x & ~(s - 1);
            std::int32_t left = row[base], right = row[(base + s) & 255];
            row[x] = (((right - left) * w[x & (s - 1)]) >> 8) + left;
        }
    }
    for (int y = 1; y < textureSize; ++y) {
        int base = y & ~(s - 1);
        if (base == y) continue;
        const std::int32_t* top = m + (base << 8);
        const std::int32_t* bottom = m + (((base + s) & 255) << 8);
        std::int32_t* row = m + (y << 8);
        int weight = w[y & (s - 1)];
        for (int x = 0; x < textureSize; ++x) row[x] = (((bottom[x] - top[x]) * weight) >> 8) + top[x];
    }
}

// Eight octaves from spacing 128 down to 1, each amplitude equal to its
// spacing, summed in 16.16 fixed point.
void fractalNoise(TextureGenerator& g, int layer, int channel, std::int32_t seed) {
    if (!validLayer(layer) || !validChannel(channel)) return;
    g.noiseSeed = seed;
    // Scratch images reused as signed 16.16 fields.
    std::int32_t* sum = reinterpret_cast<std::int32_t*>(g.scratchA);
    std::int32_t* next = reinterpret_cast<std::int32_t*>(g.scratchB);
    octave(sum, g.noiseSeed, firstOctaveSpacing, firstOctaveSpacing);
    // The spacing-1 octave has amplitude 1: trunc(h / 256) is 0 for every
    // h, so it adds nothing and is not computed.
    for (int s = firstOctaveSpacing / 2; s >= 2; s /= 2) {
        octave(next, g.noiseSeed, s, s);
        for (int i = 0; i < texturePixelCount; ++i) sum[i] += next[i];
    }
    std::uint32_t* target = g.layers[layer];
    for (int i = 0; i < texturePixelCount; ++i) target[i] = writeChannel(target[i], channel, sum[i] >> 16);
}
