/*
 * Rasterises a string into a temporary coverage map, blends text and box colour by that coverage,
 * and multiplies the result into the caller's words. The blend works on inverted colours, so 0
 * stands for full brightness. Rasterising ends before the first write, so a failure there leaves
 * the array alone.
 */
#include "render/text_pixels.h"

#include <vector>

#include "platform/font_rasterizer.h"

namespace {

constexpr int pixelsPerInch = 96;

std::uint32_t channel(std::uint32_t colour, int shift) { return (colour >> shift) & 0xFFu; }

// The rasteriser draws in inverted colours on a black bitmap, so that
// multiplying by (255 - drawn) leaves untouched pixels as they were.
std::uint32_t drawnPixel(unsigned char coverage, bool inBox, std::uint32_t textDrawn, std::uint32_t backDrawn) {
    if (!inBox) return 0;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        std::uint32_t t = channel(textDrawn, shift), b = channel(backDrawn, shift);
        // Adding 127 rounds to nearest; coverage 255 gives exactly t and 0 exactly b.
        std::uint32_t v = (t * coverage + b * (255u - coverage) + 127u) / 255u;
        out |= v << shift;
    }
    return out;
}

std::uint32_t multiplyInto(std::uint32_t d, std::uint32_t s) {
    std::uint32_t blue = ((255u - channel(s, 0)) * channel(d, 0)) >> 8;
    std::uint32_t green = ((255u - channel(s, 8)) * channel(d, 8)) >> 8;
    std::uint32_t red = ((255u - channel(s, 16)) * channel(d, 16)) >> 8;
    // Built from the red just scaled, not the old alpha: red 200 with 127 drawn becomes 100, alpha
    // 50.
    std::uint32_t alpha = ((255u - channel(s, 16)) * red) >> 8;
    return (alpha << 24) | (red << 16) | (green << 8) | blue;
}

}  // namespace

void renderTextIntoPixels(std::uint32_t* pixels, const char* text, int x, int y, int stride, int width, int height,
                          int pointSize, std::uint32_t textColour, std::uint32_t backgroundColour,
                          const char* faceName) {
    if (width <= 0 || height <= 0) return;
    std::vector<unsigned char> coverage(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    TextExtent extent{0, 0};
    // 72 points to the inch, fraction dropped: 10 points give 960 / 72 = 13 pixels.
    int cellHeight = pointSize * pixelsPerInch / 72;
    if (!rasterizeText(faceName, cellHeight, text, coverage.data(), width, height, &extent)) return;
    std::uint32_t textDrawn = textColour ^ 0xFFFFFFu, backDrawn = backgroundColour ^ 0xFFFFFFu;
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            bool inBox = col < extent.width && row < extent.height;
            std::uint32_t s = drawnPixel(coverage[row * width + col], inBox, textDrawn, backDrawn);
            // Nothing is clipped here: x + width must fit in the stride and y + height in the
            // array's rows.
            std::uint32_t& d = pixels[(y + row) * stride + x + col];
            d = multiplyInto(d, s);
        }
    }
}
