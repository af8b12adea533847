/*
 * Recolours a layer in place: the 256 possible colours are computed once, then each pixel's index
 * channel picks one, and its other channels are lost.
 */
#include "texgen/texture_operations.h"
#include "texgen/texture_pixels.h"

static int rampEntry(int low, int high, int t) {
    // Dividing by 256 stops a ramp just short of its high end: 0 to 255 yields 254 at t = 255.
    return static_cast<int>(static_cast<float>(low) + static_cast<float>(high - low) * static_cast<float>(t) / 256.0f);
}

// Replaces every pixel by a 256-entry linear palette indexed by one channel.
void paletteRamp(TextureGenerator& g, int layer, int indexChannel, int redLow, int redHigh, int greenLow,
                 int greenHigh, int blueLow, int blueHigh) {
    if (!validLayer(layer) || !validChannel(indexChannel)) return;
    std::uint32_t palette[256];
    for (int t = 0; t < 256; ++t)
        palette[t] = packRgb(rampEntry(redLow, redHigh, t), rampEntry(greenLow, greenHigh, t),
                             rampEntry(blueLow, blueHigh, t));
    std::uint32_t* target = g.layers[layer];
    for (int i = 0; i < texturePixelCount; ++i) target[i] = palette[readChannel(target[i], indexChannel)];
}
