#pragma once
// The glyph atlas: 256 x 256 pixels, 16 x 16 cells of 16 x 16, character
// code c in column c mod 16 and row c div 16; glyphs white with their
// coverage in alpha.
#include <cstdint>
#include <vector>

#include "render/device.h"

constexpr int glyphAtlasSize = 256;
constexpr int glyphCellSize = 16;
constexpr const char* glyphFontFamily = "Lucida Console";

extern TextureHandle glyphAtlas;

// The atlas pixels, 0xAARRGGBB, row 0 at the top.
void makeGlyphAtlasPixels(std::uint32_t* pixels);
// Draws the atlas (unless prepareGlyphAtlasPixels has) and makes it the
// texture glyphAtlas.
void buildGlyphAtlas();
// The drawing alone, ahead of buildGlyphAtlas and on any one thread; uses
// the font rasteriser, so nothing else may draw text meanwhile.
void prepareGlyphAtlasPixels();
// The pixels prepareGlyphAtlasPixels drew, until buildGlyphAtlas uploads
// them; null before and after.
const std::uint32_t* preparedGlyphAtlasPixels();
// Takes atlas pixels made elsewhere (read back from the cache) as the
// prepared ones; `pixels` holds glyphAtlasSize x glyphAtlasSize words.
void adoptPreparedGlyphAtlasPixels(std::vector<std::uint32_t>&& pixels);
