#include <cmath>

#include "texgen/texture_operations.h"

// Bilinear filter on the R-B and the G byte pairs at once: each lane is 16
// bits wide and no intermediate exceeds 16 bits, so lanes never carry into
// each other. The weights are 255-based, not 256: every sample darkens a
// little (255 read at a whole pixel gives 253), which the textures rely on.
static std::uint32_t blendLanes(std::uint32_t p00, std::uint32_t p10, std::uint32_t p01, std::uint32_t p11,
                                std::uint32_t fx, std::uint32_t fy) {
    constexpr std::uint32_t lanes = 0x00FF00FFu;
    std::uint32_t gx = 255 - fx, gy = 255 - fy;
    std::uint32_t sum = (((p11 * fx) >> 8) & lanes) * fy + (((p01 * fy) >> 8) & lanes) * gx +
                        (((p10 * fx) >> 8) & lanes) * gy + (((p00 * gx) >> 8) & lanes) * gy;
    return (sum >> 8) & lanes;
}

std::uint32_t sampleFixed(const std::uint32_t* image, std::int32_t x, std::int32_t y) {
    int x0 = (x >> 8) & 255, y0 = (y >> 8) & 255;
    int x1 = (x0 + 1) & 255, y1 = (y0 + 1) & 255;
    std::uint32_t fx = static_cast<std::uint32_t>(x) & 255, fy = static_cast<std::uint32_t>(y) & 255;
    std::uint32_t p00 = image[(y0 << 8) | x0], p10 = image[(y0 << 8) | x1];
    std::uint32_t p01 = image[(y1 << 8) | x0], p11 = image[(y1 << 8) | x1];
    constexpr std::uint32_t lanes = 0x00FF00FFu;
    std::uint32_t redBlue = blendLanes(p00 & lanes, p10 & lanes, p01 & lanes, p11 & lanes, fx, fy);
    std::uint32_t green = blendLanes((p00 >> 8) & lanes, (p10 >> 8) & lanes, (p01 >> 8) & lanes, (p11 >> 8) & lanes, fx, fy);
    return redBlue | ((green & 255) << 8);
}

// The one float-to-integer conversion that rounds in the current mode
// (toward minus infinity in the saver) instead of truncating.
std::uint32_t sampleBilinear(const std::uint32_t* image, float x, float y) {
    std::int32_t fixedX = static_cast<std::int32_t>(std::lrint(256.0f * x));
    std::int32_t fixedY = static_cast<std::int32_t>(std::lrint(256.0f * y));
    return sampleFixed(image, fixedX, fixedY);
}
