#pragma once
// Text multiplied into a 32-bit pixel array: the glyph atlas and the labels
// engraved into the material textures are made with it.
#include <cstdint>

// Draws `text` in bold antialiased `faceName` at `pointSize` into the
// width x height region at (x, y) of `pixels` (`stride` words per row) and
// multiplies it in: text pixels scale the array by `textColour` / 256, the
// text's box by `backgroundColour` / 256, and alpha becomes the new red
// scaled the same way. Colours are 0xRRGGBB. A face that cannot be found
// leaves the region unchanged.
void renderTextIntoPixels(std::uint32_t* pixels, const char* text, int x, int y, int stride, int width, int height,
                          int pointSize, std::uint32_t textColour, std::uint32_t backgroundColour,
                          const char* faceName);
