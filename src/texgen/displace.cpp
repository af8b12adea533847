#include "texgen/texture_operations.h"
#include "texgen/texture_pixels.h"

// Moves every pixel by two channels of (possibly other) layers. The offsets
// are exact in the sampler's 24.8 fixed point: channel value x scale / 256.
void displace(TextureGenerator& g, int layer, int xLayer, int xChannel, int xScale, int yLayer, int yChannel,
              int yScale) {
    if (!validLayer(layer) || !validLayer(xLayer) || !validLayer(yLayer) || !validChannel(xChannel) ||
        !validChannel(yChannel))
        return;
    for (int i = 0; i < texturePixelCount; ++i) g.spreadImage[i] = spreadPixel(g.layers[layer][i]);
    const std::uint32_t* driveX = g.layers[xLayer];
    const std::uint32_t* driveY = g.layers[yLayer];
    for (int y = 0; y < textureSize; ++y) {
        for (int x = 0; x < textureSize; ++x) {
            int p = (y << 8) | x;
            std::int32_t fixedX = 256 * x + readChannel(driveX[p], xChannel) * xScale;
            std::int32_t fixedY = 256 * y + readChannel(driveY[p], yChannel) * yScale;
            g.scratchA[p] = sampleSpread(g.spreadImage, fixedX, fixedY);
        }
    }
    copyImage(g.layers[layer], g.scratchA);
}
