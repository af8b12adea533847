/*
 * Computes light directions, light colours and the bout's fade and clear colours from plain
 * numbers, with no stored state.
 */
#include "render/lights.h"

#include <cmath>

Vec3 lightVector(int index, int count) {
    float a = static_cast<float>(index) * 5.2f / static_cast<float>(count);
    float c = static_cast<float>(std::cos(static_cast<double>(a)));
    float s = static_cast<float>(std::sin(static_cast<double>(a)));
    Vec3 v{0.3f * c - 0.5f * s, 1.0f, 0.5f * c + 0.3f * s};
    return normalized(v);
}

std::uint32_t lightColour(int count) {
    // Integer steps: for 2 lights 96 + 8 = 104, over 16 is 6, giving 0x302A24.
    std::uint32_t k = static_cast<std::uint32_t>((288 / (count + 1) + 8) / 16);
    return k * 0x080706u;
}

std::uint32_t fadeColourAt(int boutFrames) {
    int a = boutFrames > 31 ? 255 : 8 * boutFrames;
    if (a < 0) a = 0;
    std::uint32_t aa = static_cast<std::uint32_t>(a);
    // Multiplying by 257 copies the squared value into green and blue, so they trail red: a = 128
    // gives (128, 64, 64).
    return ((aa * aa) >> 8) * 257u + (aa << 16);
}

std::uint32_t clearColour(std::uint32_t fadeColour) {
    std::uint32_t v = (fadeColour >> 2) & 63u;
    return (v * 0x80C1u) & 0x3F3F3Fu;
}
