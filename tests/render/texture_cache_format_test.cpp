/*
 * Checks that a cached texture file is accepted only for its own key and exact contents.
 * makeTextureCacheHeader derives a header from the key and the images, and textureCacheIsValid
 * compares it with the key and images it is handed. The tests change one thing at a time and
 * expect a refusal. contentDigest is tested separately for its dependence on bytes, length and
 * seed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/texture_cache_format.h"

namespace {

struct Images {
    std::vector<std::vector<std::uint32_t>> pixels;
    // These point into pixels, so a change made there is seen through them, while a copied Images
    // would still refer to the original's buffers.
    const std::uint32_t* pointers[cachedTextureCount];
    Images() : pixels(cachedTextureCount, std::vector<std::uint32_t>(cachedTextureSide * cachedTextureSide)) {
        for (int i = 0; i < cachedTextureCount; ++i) {
            // The odd multiplier makes the pixels within an image differ, and adding i sets the
            // images apart, which the swap of two pointers in the first test needs.
            for (std::size_t p = 0; p < pixels[i].size(); ++p)
                pixels[i][p] = static_cast<std::uint32_t>(p * 2654435761u + static_cast<unsigned>(i));
            pointers[i] = pixels[i].data();
        }
    }
};

}  // namespace

// Every byte of the header and of every image counts: a file from another
// key, layout or machine, or with any pixel changed, is refused.
TEST(TextureCacheFormat, OnlyTheWholeUndamagedFileOfTheKeyIsValid) {
    Images images;
    const std::uint64_t key = 0x1234'5678'9abc'def0ull;
    TextureCacheHeader header = makeTextureCacheHeader(key, images.pointers);
    EXPECT_TRUE(textureCacheIsValid(header, key, images.pointers));
    EXPECT_FALSE(textureCacheIsValid(header, key ^ 1, images.pointers));

    for (std::size_t byte = 0; byte < textureCacheHeaderBytes; ++byte) {
        TextureCacheHeader damaged = header;
        damaged.bytes[byte] ^= 0x10;
        EXPECT_FALSE(textureCacheIsValid(damaged, key, images.pointers)) << "header byte " << byte;
    }
    struct Pixel {
        int image;
        std::size_t index;
        std::uint32_t flip;
    };
    const Pixel pixels[] = {
        {0, 0, 1u}, {0, 65535, 0x80000000u}, {11, 4097, 0x00010000u}, {23, 0, 0x100u}, {23, 65535, 1u},
    };
    for (const Pixel& p : pixels) {
        // The same flip is undone after the check, so each round sees exactly one changed pixel.
        images.pixels[p.image][p.index] ^= p.flip;
        EXPECT_FALSE(textureCacheIsValid(header, key, images.pointers)) << "image " << p.image << " pixel " << p.index;
        images.pixels[p.image][p.index] ^= p.flip;
    }
    EXPECT_TRUE(textureCacheIsValid(header, key, images.pointers));
    // Two images swapped are other contents too.
    std::swap(images.pointers[3], images.pointers[4]);
    EXPECT_FALSE(textureCacheIsValid(header, key, images.pointers));
}

// The digest sees every byte, a tail shorter than its blocks included, and
// the length itself.
TEST(TextureCacheFormat, DigestSeesEveryByteTheLengthAndTheSeed) {
    // An odd length leaves a tail for any even block size.
    std::vector<unsigned char> bytes(77);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7);
    std::uint64_t digest = contentDigest(bytes.data(), bytes.size(), 0);
    EXPECT_EQ(digest, contentDigest(bytes.data(), bytes.size(), 0));
    EXPECT_NE(digest, contentDigest(bytes.data(), bytes.size(), 1));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] ^= 0x40;
        EXPECT_NE(contentDigest(bytes.data(), bytes.size(), 0), digest) << "byte " << i;
        bytes[i] ^= 0x40;
    }
    std::vector<unsigned char> zeros(64, 0);
    // With every byte zero only the length differs, so a digest that merely padded its tail with
    // zeros could give equal values here.
    EXPECT_NE(contentDigest(zeros.data(), 63, 0), contentDigest(zeros.data(), 64, 0));
    EXPECT_NE(contentDigest(zeros.data(), 32, 0), contentDigest(zeros.data(), 0, 0));
}
