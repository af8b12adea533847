#include <cmath>

#include "texgen/texture_operations.h"
#include "texgen/texture_pixels.h"

// Sum of a row sine and a column sine, 1..253 around 127. Evaluated in
// double throughout: on the diagonals where the two sines cancel, the value
// lies within 1e-4 of 127 and any float rounding on the way decides between
// 126 and 127. Only pi itself is the single-precision constant.
void sinePlaid(TextureGenerator& g, int layer, int columnFrequency, int rowFrequency, int columnPhase, int rowPhase,
               int channel) {
    if (!validLayer(layer) || !validChannel(channel)) return;
    const double k = textureAngleStep;
    double rowSine[textureSize], columnSine[textureSize];
    for (int i = 0; i < textureSize; ++i) {
        rowSine[i] = std::sin(k * rowFrequency * (rowPhase + i));
        columnSine[i] = std::sin(k * columnFrequency * (columnPhase + i));
    }
    std::uint32_t* target = g.layers[layer];
    for (int y = 0; y < textureSize; ++y) {
        for (int x = 0; x < textureSize; ++x) {
            int v = static_cast<int>(63.0 * (rowSine[y] + columnSine[x]) + 127.0);
            target[(y << 8) | x] = writeChannel(target[(y << 8) | x], channel, v);
        }
    }
}
