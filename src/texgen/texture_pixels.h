#pragma once
// Word and channel helpers shared by the generator's routines.
#include <cstdint>
#include <cstring>

#include "texgen/texture_generator.h"

// Coordinates wrap with & 255 and rows start at y << 8 throughout.
static_assert(textureSize == 256 && texturePixelCount == 1 << 16);

constexpr int maxTextureChannel = 2;

inline bool validLayer(int layer) { return layer >= 0 && layer < textureLayerCount; }
inline bool validChannel(int channel) { return channel >= 0 && channel <= maxTextureChannel; }

inline int channelShift(int channel) { return 16 - 8 * channel; }

inline int readChannel(std::uint32_t word, int channel) { return (word >> channelShift(channel)) & 255; }

// Replaces one colour byte, keeps the other two and clears the top byte.
inline std::uint32_t writeChannel(std::uint32_t word, int channel, int value) {
    int shift = channelShift(channel);
    return (word & 0x00FFFFFFu & ~(0xFFu << shift)) | (static_cast<std::uint32_t>(value) << shift);
}

inline std::uint32_t packRgb(int red, int green, int blue) {
    return (static_cast<std::uint32_t>(red) << 16) | (static_cast<std::uint32_t>(green) << 8) |
           static_cast<std::uint32_t>(blue);
}

inline void copyImage(std::uint32_t* to, const std::uint32_t* from) {
    std::memcpy(to, from, sizeof(std::uint32_t) * texturePixelCount);
}

// Applies a 256-entry byte map to one channel of every pixel.
inline void mapChannel(std::uint32_t* image, int channel, const std::uint8_t* map) {
    int shift = channelShift(channel);
    std::uint32_t keep = 0x00FFFFFFu & ~(0xFFu << shift);
    for (int i = 0; i < texturePixelCount; ++i) {
        std::uint32_t w = image[i];
        image[i] = (w & keep) | (static_cast<std::uint32_t>(map[(w >> shift) & 255]) << shift);
    }
}

// Applies a 256-entry byte map to all three colour bytes of every pixel.
inline void mapAllChannels(std::uint32_t* image, const std::uint8_t* map) {
    for (int i = 0; i < texturePixelCount; ++i) {
        std::uint32_t w = image[i];
        image[i] = packRgb(map[(w >> 16) & 255], map[(w >> 8) & 255], map[w & 255]);
    }
}
