/*
 * Halves a texture level with whole-word arithmetic. halveMipLevel averages each 2 x 2 block by
 * calling meanUp across both rows and then on the two results.
 */
#include "platform/gl/mip_levels.h"

namespace {

// Byte by byte: (a + b + 1) >> 1 for all four bytes of the words at once.
std::uint32_t meanUp(std::uint32_t a, std::uint32_t b) { return (a | b) - (((a ^ b) >> 1) & 0x7F7F7F7Fu); }

bool powerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace

bool mipChainHalves(int width, int height) { return powerOfTwo(width) && powerOfTwo(height); }

void halveMipLevel(const std::uint32_t* level, int width, int height, std::uint32_t* next) {
    int w = width > 1 ? width / 2 : 1, h = height > 1 ? height / 2 : 1;
    // A side of 1 gets offset 0, so a texel is averaged with itself and keeps its value.
    int dx = width > 1 ? 1 : 0;
    int dy = height > 1 ? width : 0;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* top = level + static_cast<long>(height > 1 ? 2 * y : y) * width;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t* p = top + (width > 1 ? 2 * x : x);
            next[y * w + x] = meanUp(meanUp(p[0], p[dx]), meanUp(p[dy], p[dy + dx]));
        }
    }
}
