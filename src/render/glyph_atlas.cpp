/*
 * Draws the 256 character codes into one square pixel image and uploads it as a texture. The
 * pixels may be drawn ahead or handed in ready-made; either way they wait in one shared buffer,
 * and an empty buffer means nothing is prepared. The upload draws them itself in that case, and
 * empties the buffer afterwards.
 */
#include "render/glyph_atlas.h"

#include <utility>
#include <vector>

#include "render/text_pixels.h"

TextureHandle glyphAtlas = 0;

// Black text multiplied into white, then inverted: the glyphs come out
// white and opaque, the background nearly transparent black.
void makeGlyphAtlasPixels(std::uint32_t* pixels) {
    for (int i = 0; i < glyphAtlasSize * glyphAtlasSize; ++i) pixels[i] = 0xFFFFFFFFu;
    for (int c = 0; c < 256; ++c) {
        const char text[2] = {static_cast<char>(c), 0};
        // Code 65 goes to column 1, row 4, so its cell starts at pixel (16, 64).
        renderTextIntoPixels(pixels, text, glyphCellSize * (c % 16), glyphCellSize * (c / 16), glyphAtlasSize,
                             glyphCellSize, glyphCellSize, 12, 0x000000, 0xFFFFFF, glyphFontFamily);
    }
    for (int i = 0; i < glyphAtlasSize * glyphAtlasSize; ++i) pixels[i] = ~pixels[i];
}

namespace {

std::vector<std::uint32_t> preparedPixels;  // from prepareGlyphAtlasPixels

}  // namespace

void prepareGlyphAtlasPixels() {
    preparedPixels.resize(glyphAtlasSize * glyphAtlasSize);
    makeGlyphAtlasPixels(preparedPixels.data());
}

const std::uint32_t* preparedGlyphAtlasPixels() { return preparedPixels.empty() ? nullptr : preparedPixels.data(); }

void adoptPreparedGlyphAtlasPixels(std::vector<std::uint32_t>&& pixels) { preparedPixels = std::move(pixels); }

void buildGlyphAtlas() {
    if (preparedPixels.empty()) prepareGlyphAtlasPixels();
    glyphAtlas = createTextureFromPixels(preparedPixels.data(), glyphAtlasSize, glyphAtlasSize, 0);
    // The swap frees the storage, which clear() would keep; pointers from preparedGlyphAtlasPixels
    // end here.
    std::vector<std::uint32_t>().swap(preparedPixels);
}
