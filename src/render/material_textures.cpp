#include "render/material_textures.h"

#include <cstring>
#include <vector>

#include "render/normal_map.h"
#include "render/text_pixels.h"
#include "texgen/texture_generator.h"

TextureHandle materialTextures[materialSlotCount];
std::uint32_t** generatedTextureImages = nullptr;

namespace {

constexpr int labelRows = 3, labelLines = 4, labelSlot = 24;
constexpr char menuLabels[labelRows][labelLines][labelSlot] = {
    {"Singleplayer Game", "2 Player Game", "Settings: Detail", "Quit"},
    {"No shadow", "2 lights", "4 lights", "12 lights"},
    {" ", " Documentation", " ", "     OK"},
};

}  // namespace

// The height source gets black letters, so they come out engraved in the
// normal map; the colour image gets them at half brightness.
void stampMaterialLabels(std::uint32_t* image, int imageIndex) {
    int row = imageIndex / 2 - 4;
    if (row < 0 || row >= labelRows) return;
    std::uint32_t colour = imageIndex % 2 == 0 ? 0x000000u : 0x7F7F7Fu;
    for (int j = 0; j < labelLines && menuLabels[row][j][0] != 0; ++j)
        renderTextIntoPixels(image, menuLabels[row][j], 10, 6 + 42 * j, textureSize, 246, 32, 24, colour, 0xFFFFFF,
                             labelFontFamily);
}

void finishMaterialImage(const std::uint32_t* image, int imageIndex, std::uint32_t* out) {
    // Labels go on a copy, which leaves the source unstamped, and before the normal map is made,
    // which needs them in the heights.
    std::vector<std::uint32_t> stamped(image, image + texturePixelCount);
    stampMaterialLabels(stamped.data(), imageIndex);
    if (imageIndex % 2 == 0) makeNormalMapPixels(stamped.data(), textureSize, textureSize, normalMapStrength, out);
    else std::memcpy(out, stamped.data(), sizeof(std::uint32_t) * texturePixelCount);
}

void buildMaterialTexturesFrom(std::uint32_t* const* images, int imageCount) {
    std::vector<std::uint32_t> pixels(texturePixelCount);
    for (int i = 0; i < imageCount && i < materialSlotCount; ++i) {
        // A null image leaves its slot's texture handle as it was.
        if (images[i] == nullptr) continue;
        finishMaterialImage(images[i], i, pixels.data());
        materialTextures[i] = createTextureFromPixels(pixels.data(), textureSize, textureSize, 0);
    }
}

namespace {

// Finished ahead by prepareMaterialPixels: uploaded as they are.
std::uint32_t** finishedImages = nullptr;

// Slots whose pixels are the same (programs several images share, with no
// label to tell them apart) share one texture: four of the 23 are.
TextureHandle uploadedAlready(std::uint32_t* const* images, int slot) {
    for (int j = 0; j < slot; ++j)
        if (images[j] != nullptr && std::memcmp(images[j], images[slot], sizeof(std::uint32_t) * texturePixelCount) == 0)
            return materialTextures[j];
    return 0;
}

void uploadFinished(std::uint32_t* const* images) {
    for (int i = 0; i < textureImageCount && i < materialSlotCount; ++i) {
        if (images[i] == nullptr) continue;
        TextureHandle same = uploadedAlready(images, i);
        materialTextures[i] = same != 0 ? same : createTextureFromPixels(images[i], textureSize, textureSize, 0);
    }
}

}  // namespace

void prepareMaterialPixels() {
    std::uint32_t** images = generatedTextureImages != nullptr ? generatedTextureImages : generateBuiltInTextures();
    generatedTextureImages = nullptr;
    if (images == nullptr) return;
    std::vector<std::uint32_t> finished(texturePixelCount);
    for (int i = 0; i < textureImageCount; ++i) {
        finishMaterialImage(images[i], i, finished.data());
        std::memcpy(images[i], finished.data(), sizeof(std::uint32_t) * texturePixelCount);
    }
    finishedImages = images;
}

const std::uint32_t* const* preparedMaterialPixels() { return finishedImages; }

void adoptPreparedMaterialPixels(std::uint32_t** images) {
    releaseTextureImages(finishedImages, textureImageCount);
    finishedImages = images;
}

// The device keeps its own copy of every texture, so the images go once
// they are uploaded: six megabytes the show would never read again.
void buildMaterialTextures() {
    if (finishedImages != nullptr) {
        uploadFinished(finishedImages);
        releaseTextureImages(finishedImages, textureImageCount);
        finishedImages = nullptr;
        return;
    }
    if (generatedTextureImages == nullptr) generatedTextureImages = generateBuiltInTextures();
    if (generatedTextureImages == nullptr) return;
    buildMaterialTexturesFrom(generatedTextureImages, textureImageCount);
    releaseTextureImages(generatedTextureImages, textureImageCount);
    generatedTextureImages = nullptr;
}
