#pragma once
// The finished start-up textures kept between runs in the user's cache
// folder: a start of the same build with the same fonts uploads the last
// run's pixels instead of making them again (the texture programs, the
// labels, the normal maps and the glyph atlas: most of a start's processor
// time). The pixels are the same either way; a file that does not match
// this build and these fonts, or is damaged, is ignored and replaced.
//
// Both calls use the font rasteriser's lookups, so they belong on the
// thread that prepares the pixels (prepareMaterialPixels' rules).

// True when the cache held this build's pixels: they are then the prepared
// material and glyph atlas pixels, as prepareMaterialPixels and
// prepareGlyphAtlasPixels would have left them.
bool loadCachedStartupPixels();

// Stores the prepared pixels (after prepareMaterialPixels and
// prepareGlyphAtlasPixels) for the next start; false when they could not
// be stored, which changes nothing for this run.
bool storeStartupPixels();
