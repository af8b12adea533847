#include <cmath>

#include "texgen/texture_operations.h"
#include "texgen/texture_pixels.h"

// Shifts every row sideways by a sine of its row and every column up or
// down by a cosine of its column, resampling bilinearly.
void sineWarp(TextureGenerator& g, int layer, int shiftXFrequency, int shiftYFrequency, int shiftXAmplitude,
              int shiftYAmplitude, int shiftXPhase, int shiftYPhase) {
    if (!validLayer(layer)) return;
    // Each shift is held as a float, rounded once from the double product.
    const double k = textureAngleStep;
    float shiftX[textureSize], shiftY[textureSize];
    for (int i = 0; i < textureSize; ++i) {
        shiftX[i] = static_cast<float>(shiftXAmplitude * std::sin(k * shiftXFrequency * (i + shiftXPhase)));
        shiftY[i] = static_cast<float>(shiftYAmplitude * std::cos(k * shiftYFrequency * (i + shiftYPhase)));
    }
    for (int i = 0; i < texturePixelCount; ++i) g.spreadImage[i] = spreadPixel(g.layers[layer][i]);
    for (int y = 0; y < textureSize; ++y) {
        for (int x = 0; x < textureSize; ++x) {
            float sx = static_cast<float>(x) + shiftX[y];
            float sy = static_cast<float>(y) + shiftY[x];
            g.scratchA[(y << 8) | x] = sampleSpread(g.spreadImage, samplerPosition(sx), samplerPosition(sy));
        }
    }
    copyImage(g.layers[layer], g.scratchA);
}
