#pragma once
// The texture pairs of the materials: slot 2k is material k's normal map,
// slot 2k + 1 its colour texture. The generated images fill slots 0 .. 22;
// the rest stay empty (0) and read as plain white.
#include <cstdint>

#include "render/device.h"

constexpr int materialSlotCount = 256;
// The face of the labels engraved into the menu materials.
constexpr const char* labelFontFamily = "Times New Roman";

extern TextureHandle materialTextures[materialSlotCount];
// The generated images as the texture machine left them (before any
// label): a caller that made them already (the page, a program at a time)
// sets them here; buildMaterialTextures uploads them, then releases them
// and sets this back to null.
extern std::uint32_t** generatedTextureImages;

inline TextureHandle normalMapOf(int material) { return materialTextures[2 * material]; }
inline TextureHandle colourTextureOf(int material) { return materialTextures[2 * material + 1]; }

// Engraves the labels into images 8 .. 13 (in place) before they are made
// into textures; images 14 .. 17 get none.
void stampMaterialLabels(std::uint32_t* image, int imageIndex);

// The finished pixels of slot `imageIndex` from its generated image: a
// normal map for even slots, the stamped colour image for odd ones. `out`
// holds 256 x 256 words.
void finishMaterialImage(const std::uint32_t* image, int imageIndex, std::uint32_t* out);

// Turns 23 generated images into the material textures.
void buildMaterialTexturesFrom(std::uint32_t* const* images, int imageCount);
// Runs the texture programs (or takes generatedTextureImages when a caller
// has made them already) and builds the material textures from them; or
// uploads the pixels prepareMaterialPixels finished.
void buildMaterialTextures();
// The processor's part of buildMaterialTextures, ahead of it and on any one
// thread (in the simulation's rounding mode, as the start-up would be): the
// images generated and finished (labels, normal maps). Uses the font
// rasteriser, so nothing else may draw text meanwhile.
void prepareMaterialPixels();
// The pixels prepareMaterialPixels finished (textureImageCount images),
// until buildMaterialTextures uploads them; null before and after.
const std::uint32_t* const* preparedMaterialPixels();
// Takes finished pixels made elsewhere (read back from the cache) as the
// prepared ones: images from allocateTextureImages(textureImageCount).
void adoptPreparedMaterialPixels(std::uint32_t** images);
