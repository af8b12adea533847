#include "texgen/texture_operations.h"
#include "texgen/texture_pixels.h"

// (N + S + W + E + 4 C) >> 3 per colour byte, done on the R-B pair and on
// G at once: sums stay below 2^11 per lane, so lanes never overlap.
static std::uint32_t blurWord(std::uint32_t n, std::uint32_t s, std::uint32_t w, std::uint32_t e, std::uint32_t c) {
    constexpr std::uint32_t redBlue = 0x00FF00FFu, green = 0x0000FF00u;
    std::uint32_t rb = (n & redBlue) + (s & redBlue) + (w & redBlue) + (e & redBlue) + 4 * (c & redBlue);
    std::uint32_t gg = (n & green) + (s & green) + (w & green) + (e & green) + 4 * (c & green);
    return ((rb >> 3) & redBlue) | ((gg >> 3) & green);
}

static void blurPass(const std::uint32_t* in, std::uint32_t* out) {
    for (int y = 0; y < textureSize; ++y) {
        const std::uint32_t* up = in + (((y - 1) & 255) << 8);
        const std::uint32_t* row = in + (y << 8);
        const std::uint32_t* down = in + (((y + 1) & 255) << 8);
        std::uint32_t* o = out + (y << 8);
        o[0] = blurWord(up[0], down[0], row[255], row[1], row[0]);
        for (int x = 1; x < textureSize - 1; ++x) o[x] = blurWord(up[x], down[x], row[x - 1], row[x + 1], row[x]);
        o[255] = blurWord(up[255], down[255], row[254], row[0], row[255]);
    }
}

void blur(TextureGenerator& g, int layer, int passes) {
    if (!validLayer(layer)) return;
    for (int pass = 0; pass < passes; ++pass) {
        blurPass(g.layers[layer], g.scratchA);
        copyImage(g.layers[layer], g.scratchA);
    }
}
