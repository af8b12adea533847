/*
 * Saves the finished start-up pixels to a cache file and brings them back on a later start.
 * Loading and storing derive the same key and list the same parts in the same order: header,
 * material slots, atlas. A change to that order must be made in both, or images land in the wrong
 * slots. Pixels are adopted only once header, key and digest all agree.
 */
#include "render/texture_cache.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/cache_file.h"
#include "platform/font_rasterizer.h"
#include "platform/process.h"
#include "render/glyph_atlas.h"
#include "render/material_textures.h"
#include "render/texture_cache_format.h"
#include "texgen/texture_generator.h"

static_assert(textureImageCount + 1 == cachedTextureCount, "the material slots, then the atlas");
static_assert(textureSize == cachedTextureSide && glyphAtlasSize == cachedTextureSide, "every texture is 256 x 256");

namespace {

constexpr const char* cacheName = "start-up-textures";

// What the pixels are made from: the build (its texture programs, labels
// and code) and the fonts its text is drawn with. False when the build
// cannot name itself, so nothing it stored could be told from another's.
bool startupTextureKey(std::uint64_t* key) {
    std::string build = programBuildIdentity();
    if (build.empty()) return false;
    // The line labels keep the three facts apart in the digested text; a change in any one of them
    // leads to another key.
    std::string facts = "start-up textures\n" + build + "\nlabels " + fontSourceIdentity(labelFontFamily) +
                        "\nglyphs " + fontSourceIdentity(glyphFontFamily) + "\n";
    *key = contentDigest(facts.data(), facts.size(), 0);
    return true;
}

}  // namespace

bool loadCachedStartupPixels() {
    std::uint64_t key;
    if (!startupTextureKey(&key)) return false;
    // The file is read straight into these final buffers. They belong to this function until they
    // are adopted below, so a failure after this point has to release them.
    std::uint32_t** material = allocateTextureImages(textureImageCount);
    if (material == nullptr) return false;
    std::vector<std::uint32_t> atlas(static_cast<std::size_t>(glyphAtlasSize) * glyphAtlasSize);
    TextureCacheHeader header{};
    const std::uint32_t* images[cachedTextureCount];
    CacheFilePart parts[1 + cachedTextureCount];
    parts[0] = CacheFilePart{header.bytes, sizeof header.bytes};
    for (int i = 0; i < cachedTextureCount; ++i) {
        std::uint32_t* image = i < textureImageCount ? material[i] : atlas.data();
        images[i] = image;
        // Each image is 256 * 256 * 4 = 262144 bytes, so with the 64-byte header the 24 images
        // make a file of 6291520 bytes.
        parts[1 + i] = CacheFilePart{image, cachedTextureBytes};
    }
    // The read fills header and images through the pointers in parts, so the check must come
    // second; a failed read skips it.
    if (!readCacheFile(cacheName, parts, 1 + cachedTextureCount) || !textureCacheIsValid(header, key, images)) {
        releaseTextureImages(material, textureImageCount);
        return false;
    }
    adoptPreparedMaterialPixels(material);
    adoptPreparedGlyphAtlasPixels(std::move(atlas));
    return true;
}

bool storeStartupPixels() {
    const std::uint32_t* const* material = preparedMaterialPixels();
    const std::uint32_t* atlas = preparedGlyphAtlasPixels();
    std::uint64_t key;
    // The key is tested last, so the font lookups are skipped when there are no pixels to store.
    if (material == nullptr || atlas == nullptr || !startupTextureKey(&key)) return false;
    const std::uint32_t* images[cachedTextureCount];
    for (int i = 0; i < textureImageCount; ++i) images[i] = material[i];
    images[textureImageCount] = atlas;
    TextureCacheHeader header = makeTextureCacheHeader(key, images);
    CacheFileConstPart parts[1 + cachedTextureCount];
    // The parts only point at the header and pixels, which must stay alive and unchanged until
    // storeCacheFile returns.
    parts[0] = CacheFileConstPart{header.bytes, sizeof header.bytes};
    for (int i = 0; i < cachedTextureCount; ++i) parts[1 + i] = CacheFileConstPart{images[i], cachedTextureBytes};
    return storeCacheFile(cacheName, parts, 1 + cachedTextureCount);
}
