#include "render/normal_map.h"

#include <cmath>

namespace {

int heightAt(const std::uint32_t* heights, int width, int x, int y) {
    return static_cast<int>(heights[y * width + x] & 0xFFu);
}

// The normal scaled so that its length is 2 * 128 / 256 of the byte range;
// the sign of the scale follows the strength so a negative strength turns
// the normal to point along the stored (inward) face normal.
std::uint32_t normalWord(int dx, int dy, int strength) {
    double length = std::sqrt(static_cast<double>(dx * dx + dy * dy + strength * strength));
    int n = static_cast<int>((strength < 0 ? -2.0 : 2.0) * length);
    if (n == 0) return 0x7F7F7Fu;  // only a zero strength on a flat spot: no direction at all
    int blue = (256 * dx) / n + 127;
    int green = (256 * dy) / n + 127;
    int red = (256 * strength) / n + 127;
    return (static_cast<std::uint32_t>(red) << 16) | (static_cast<std::uint32_t>(green) << 8) |
           static_cast<std::uint32_t>(blue);
}

}  // namespace

void makeNormalMapPixels(const std::uint32_t* heights, int width, int height, int strength, std::uint32_t* out) {
    for (int y = 0; y < height; ++y) {
        int above = y == 0 ? height - 1 : y - 1;
        for (int x = 0; x < width; ++x) {
            int left = x == 0 ? width - 1 : x - 1;
            int h = heightAt(heights, width, x, y);
            int dx = h - heightAt(heights, width, left, y);
            int dy = h - heightAt(heights, width, x, above);
            out[y * width + x] = normalWord(dx, dy, strength);
        }
    }
}
