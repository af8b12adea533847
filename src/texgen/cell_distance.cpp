#include <algorithm>
#include <cmath>

#include "texgen/texture_operations.h"
#include "texgen/texture_pixels.h"

// D(u, v): distance from the centre (128, 128) scaled by b4 / 25.6, limited to 255.
// Only the scale factor is a float.
static void buildDistanceTable(std::uint8_t* table, int scale) {
    float f = static_cast<float>(scale) * 0.0390625f;
    for (int v = 0; v < textureSize; ++v) {
        for (int u = 0; u < textureSize; ++u) {
            int d2 = (u - 128) * (u - 128) + (v - 128) * (v - 128);
            double d = std::sqrt(static_cast<double>(d2)) * f;
            table[(v << 8) | u] = static_cast<std::uint8_t>(std::min(255.0, d));
        }
    }
}

// Keeps the smaller of the field and the distance table centred on (cx, cy).
// Row by row, the table row is read in two straight runs around the wrap.
static void stampPoint(std::uint8_t* field, const std::uint8_t* table, int cx, int cy) {
    int shift = (128 - cx) & 255;  // u = x + shift (mod 256)
    for (int y = 0; y < textureSize; ++y) {
        const std::uint8_t* d = table + (((y - cy + 128) & 255) << 8);
        std::uint8_t* f = field + (y << 8);
        int split = textureSize - shift;
        for (int x = 0; x < split; ++x) f[x] = std::min(f[x], d[x + shift]);
        for (int x = split; x < textureSize; ++x) f[x] = std::min(f[x], d[x + shift - textureSize]);
    }
}

// Distance to the nearest of pointCount hashed points, wrapped around the tile.
void cellDistance(TextureGenerator& g, int layer, int channel, int pointCount, int scale, std::int32_t seed) {
    if (!validLayer(layer) || !validChannel(channel)) return;
    buildDistanceTable(g.distanceTable, scale);
    g.noiseSeed = seed;
    std::fill(g.cellField, g.cellField + texturePixelCount, std::uint8_t{255});
    for (int j = 0; j < pointCount; ++j) {
        int cx = latticeHash(g.noiseSeed, 2 * j) & 255;
        int cy = latticeHash(g.noiseSeed, 2 * j + 1) & 255;
        stampPoint(g.cellField, g.distanceTable, cx, cy);
    }
    std::uint32_t* target = g.layers[layer];
    for (int i = 0; i < texturePixelCount; ++i) target[i] = writeChannel(target[i], channel, g.cellField[i]);
}
