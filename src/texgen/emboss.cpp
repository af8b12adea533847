/*
 * Turns a layer into a relief image: every output byte is the right column minus the left column
 * of its 3 x 3 neighbourhood, taken separately for red, green and blue. Results collect in
 * scratchA and replace the layer only after the last pixel, so later pixels still read unmodified
 * neighbours.
 */
#include <algorithm>

#include "texgen/texture_operations.h"
#include "texgen/texture_pixels.h"

// Horizontal slope over three rows, centred on 128.
static int embossByte(const std::uint32_t* up, const std::uint32_t* row, const std::uint32_t* down, int left,
                      int right, int shift) {
    auto at = [shift](const std::uint32_t* r, int x) { return static_cast<int>((r[x] >> shift) & 255); };
    int s = (at(up, right) - at(up, left)) + (at(row, right) - at(row, left)) + (at(down, right) - at(down, left));
    // Three differences span -765..765, so both ends need the clamp; a flat area gives exactly
    // 128.
    return std::clamp(s + 128, 0, 255);
}

void emboss(TextureGenerator& g, int layer) {
    if (!validLayer(layer)) return;
    const std::uint32_t* in = g.layers[layer];
    for (int y = 0; y < textureSize; ++y) {
        const std::uint32_t* up = in + (((y - 1) & 255) << 8);
        const std::uint32_t* row = in + (y << 8);
        const std::uint32_t* down = in + (((y + 1) & 255) << 8);
        for (int x = 0; x < textureSize; ++x) {
            int left = (x - 1) & 255, right = (x + 1) & 255;
            g.scratchA[(y << 8) | x] = packRgb(embossByte(up, row, down, left, right, 16),
                                               embossByte(up, row, down, left, right, 8),
                                               embossByte(up, row, down, left, right, 0));
        }
    }
    copyImage(g.layers[layer], g.scratchA);
}
