#pragma once
// The file the start-up textures are kept in between runs: a 64-byte
// header, then the finished pixels of the material slots and the glyph
// atlas, 256 x 256 words each, in the machine's own byte order. The header
// holds a key for what the pixels were made from (the build, the fonts) and
// a digest of the pixels, so a file from another build, another font or
// another kind of machine, or one a full disk cut short, is told from a
// good one and never used.
#include <cstddef>
#include <cstdint>

constexpr int cachedTextureCount = 24;  // the 23 material slots, then the atlas
constexpr int cachedTextureSide = 256;
constexpr std::size_t cachedTextureBytes = sizeof(std::uint32_t) * cachedTextureSide * cachedTextureSide;
constexpr std::size_t textureCacheHeaderBytes = 64;

struct TextureCacheHeader {
    unsigned char bytes[textureCacheHeaderBytes];
};

// A 64-bit digest of the bytes, chained through `seed`; not a secure one:
// it tells damage and other contents apart, not a forgery.
std::uint64_t contentDigest(const void* bytes, std::size_t size, std::uint64_t seed);

// The header for `images` (cachedTextureCount of them) made under `key`.
TextureCacheHeader makeTextureCacheHeader(std::uint64_t key, const std::uint32_t* const* images);

// Whether a header and the images read after it are a whole, undamaged
// file of this layout made under `key`.
bool textureCacheIsValid(const TextureCacheHeader& header, std::uint64_t key, const std::uint32_t* const* images);
