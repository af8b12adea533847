#include "texgen/texture_operations.h"

std::int32_t seedFromBytes(int first, int second, int third, int fourth) {
    std::uint32_t bits = (static_cast<std::uint32_t>(first & 255) << 24) | (static_cast<std::uint32_t>(second & 255) << 16) |
                         (static_cast<std::uint32_t>(third & 255) << 8) | static_cast<std::uint32_t>(fourth & 255);
    return static_cast<std::int32_t>(bits);
}

// Integer lattice hash with 32-bit wrap-around; callers use its low byte.
// The products are formed unsigned so the wrap is defined behaviour.
std::int32_t latticeHash(std::int32_t noiseSeed, std::int32_t i) {
    std::uint32_t u = static_cast<std::uint32_t>(i);
    std::uint32_t x = u ^ (u << 13);
    std::uint32_t t = (x * x * 15731u + 789221u) * (static_cast<std::uint32_t>(noiseSeed) + x) + 1376312589u;
    return static_cast<std::int32_t>(t) / 12359;
}
