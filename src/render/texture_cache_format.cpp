/*
 * Builds and checks the cache file's header, and supplies the digest used both for the pixels and
 * for the key. Checking works by making the header afresh from the expected key and the pixels
 * just read, then comparing all of it, so there is no separate parser to keep in step with the
 * layout. Any change to the digest's arithmetic therefore makes files stored earlier fail the
 * check.
 */
#include "render/texture_cache_format.h"

#include <cstring>

namespace {

constexpr char magic[8] = {'K', 'V', 'T', 'X', 'C', 'A', 'C', 'H'};
// Part of the compared header: raising it makes files stored under the old number invalid.
constexpr std::uint32_t formatVersion = 1;
// Written in the machine's order: a file from a machine of the other byte
// order (a shared home folder) reads back as 0x04030201 and is refused.
constexpr std::uint32_t byteOrderProbe = 0x01020304u;

constexpr std::uint64_t prime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t prime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t prime3 = 0x165667B19E3779F9ull;

// Needs bits from 1 to 63, because with 0 the right shift would be by the full 64, which is
// undefined.
std::uint64_t rotateLeft(std::uint64_t x, int bits) { return (x << bits) | (x >> (64 - bits)); }

std::uint64_t mixIn(std::uint64_t lane, std::uint64_t word) { return rotateLeft(lane + word * prime2, 31) * prime1; }

std::uint64_t load64(const unsigned char* at) {
    std::uint64_t word;
    // Copied rather than read through a cast pointer, since the bytes may be unaligned; the word
    // has the machine's byte order.
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Every input bit reaches every output bit.
std::uint64_t avalanche(std::uint64_t x) {
    // Each step can be undone, the multipliers being odd, so two different digests never become
    // equal here.
    x ^= x >> 33;
    x *= prime2;
    x ^= x >> 29;
    x *= prime3;
    return x ^ (x >> 32);
}

void put32(unsigned char* at, std::uint32_t value) { std::memcpy(at, &value, sizeof value); }
void put64(unsigned char* at, std::uint64_t value) { std::memcpy(at, &value, sizeof value); }

std::uint64_t pixelDigest(const std::uint32_t* const* images) {
    std::uint64_t digest = 0;
    // Each image's digest seeds the next, so the order of the images counts as well as their
    // contents.
    for (int i = 0; i < cachedTextureCount; ++i) digest = contentDigest(images[i], cachedTextureBytes, digest);
    return digest;
}

}  // namespace

// Four independent lanes of 8 bytes, so the multiplications overlap: the
// six megabytes of a start-up are checked in well under a millisecond.
std::uint64_t contentDigest(const void* bytes, std::size_t size, std::uint64_t seed) {
    const auto* at = static_cast<const unsigned char*>(bytes);
    std::uint64_t lanes[4] = {seed + prime1 + prime2, seed + prime2, seed, seed - prime1};
    // Whole 32-byte blocks go through the lanes and the rest byte by byte below: 70 bytes make 2
    // blocks and a tail of 6, while an image makes 8192 blocks and no tail.
    std::size_t blocks = size / 32;
    for (std::size_t b = 0; b < blocks; ++b, at += 32)
        for (int k = 0; k < 4; ++k) lanes[k] = mixIn(lanes[k], load64(at + 8 * k));
    std::uint64_t digest = rotateLeft(lanes[0], 1) + rotateLeft(lanes[1], 7) + rotateLeft(lanes[2], 12) +
                           rotateLeft(lanes[3], 18);
    for (std::uint64_t lane : lanes) digest = (digest ^ mixIn(0, lane)) * prime1 + prime3;
    digest += static_cast<std::uint64_t>(size);
    // The block loop has moved at past the last whole block, so at[i] indexes the tail.
    for (std::size_t i = 0; i < size % 32; ++i) digest = rotateLeft(digest ^ (at[i] * prime3), 11) * prime1;
    return avalanche(digest);
}

TextureCacheHeader makeTextureCacheHeader(std::uint64_t key, const std::uint32_t* const* images) {
    // Zeroed first because bytes 40 to 63 are not written below but are still compared.
    TextureCacheHeader header{};
    std::memcpy(header.bytes, magic, sizeof magic);
    put32(header.bytes + 8, formatVersion);
    put32(header.bytes + 12, byteOrderProbe);
    put64(header.bytes + 16, key);
    put32(header.bytes + 24, cachedTextureCount);
    put32(header.bytes + 28, cachedTextureSide);
    put64(header.bytes + 32, pixelDigest(images));
    return header;
}

bool textureCacheIsValid(const TextureCacheHeader& header, std::uint64_t key, const std::uint32_t* const* images) {
    TextureCacheHeader expected = makeTextureCacheHeader(key, images);
    return std::memcmp(header.bytes, expected.bytes, textureCacheHeaderBytes) == 0;
}
