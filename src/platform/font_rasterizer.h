#pragma once
// Antialiased bold text coverage for the glyph atlas and the texture labels.
// Families the platform lacks are replaced by metric-compatible ones
// ("Lucida Console" by a bold monospace, "Times New Roman" by Liberation
// Serif); a family with no acceptable face gives no coverage at all.
#include <string>

struct TextExtent {
    int width, height;  // the box the text occupies from (0, 0): advances by cell height
};

// Draws `text` (bytes in the Windows-1252 code page) with the top of its
// cell at row 0 and its pen starting at column 0 into `coverage`, width x
// height bytes, row 0 at the top, 0 = empty and 255 = covered. `cellHeight`
// is the font's ascent plus descent in pixels. Returns false, leaving
// `coverage` untouched, when no face could be found.
bool rasterizeText(const char* family, int cellHeight, const char* text, unsigned char* coverage, int width,
                   int height, TextExtent* extent);

// The family actually used for `family`, or "" when there is none.
const char* resolvedFontFamily(const char* family);

// What the text of `family` is drawn from, in one line: the font file, its
// size and time, and the rasteriser's version, so that a stored drawing can
// tell whether it would still come out the same. Empty where the platform
// cannot say.
std::string fontSourceIdentity(const char* family);
