#include <algorithm>

#include "texgen/texture_operations.h"
#include "texgen/texture_pixels.h"

// Cubic through four lattice values, evaluated in double; only the result
// is stored as a float. It overshoots, so results are limited when written
// out.
static float cubic(double p0, double p1, double p2, double p3, double t) {
    double p = (p3 - p2) - (p0 - p1);
    return static_cast<float>(p1 + t * t * ((p0 - p1) - p) + p * (t * t * t) + t * (p2 - p0));
}

// Lattice values every s pixels, interpolated along the lattice rows, then
// down every column. Spacings that do not divide 256 still stay in range:
// every index wraps, the field simply does not tile.
void cubicNoise(TextureGenerator& g, int layer, int channel, int spacing, std::int32_t seed) {
    if (spacing == 0 || !validLayer(layer) || !validChannel(channel)) return;
    int s = spacing;
    g.noiseSeed = seed;
    float* field = g.noiseField;
    std::fill(field, field + texturePixelCount, 0.0f);
    int i = 0;
    for (int y = 0; y < textureSize; y += s)
        for (int x = 0; x < textureSize; x += s)
            field[(y << 8) | x] = static_cast<float>(latticeHash(g.noiseSeed, i++) & 255) * 0.99609375f;
    for (int y = 0; y < textureSize; y += s) {
        float* row = field + (y << 8);
        for (int x = 1; x < textureSize; ++x) {
            if (x % s == 0) continue;
            int x1 = x - x % s;
            double t = static_cast<double>(x % s) / s;
            row[x] = cubic(row[(x1 - s) & 255], row[x1 & 255], row[(x1 + s) & 255], row[(x1 + 2 * s) & 255], t);
        }
    }
    for (int y = 1; y < textureSize; ++y) {
        if (y % s == 0) continue;
        int y1 = y - y % s;
        double t = static_cast<double>(y % s) / s;
        const float* r0 = field + (((y1 - s) & 255) << 8);
        const float* r1 = field + ((y1 & 255) << 8);
        const float* r2 = field + (((y1 + s) & 255) << 8);
        const float* r3 = field + (((y1 + 2 * s) & 255) << 8);
        float* row = field + (y << 8);
        for (int x = 0; x < textureSize; ++x) row[x] = cubic(r0[x], r1[x], r2[x], r3[x], t);
    }
    std::uint32_t* target = g.layers[layer];
    for (int p = 0; p < texturePixelCount; ++p) {
        int v = std::clamp(static_cast<int>(field[p]), 0, 255);
        target[p] = writeChannel(target[p], channel, v);
    }
}
