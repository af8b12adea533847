/*
 * Rotates the hue and scales the saturation of a whole layer in place. Each pixel is split into
 * hue, saturation and value, adjusted unless it is grey, and converted back with truncation to
 * bytes. Value keeps the 0..255 scale of the channels while saturation starts as a 0..1 fraction,
 * so packing needs no rescaling.
 */
#include <algorithm>
#include <cmath>

#include "texgen/texture_operations.h"
#include "texgen/texture_pixels.h"

namespace {

struct Hsv {
    float h, s, v;  // h in degrees
};

float wrapDegrees(float h) {
    while (h < 0.0f) h += 360.0f;
    while (h >= 360.0f) h -= 360.0f;
    return h;
}

Hsv toHsv(float r, float g, float b) {
    float v = std::max(r, std::max(g, b));
    float m = std::min(r, std::min(g, b));
    // Black has v = 0, and the test avoids 0 / 0. Every grey also ends with s = 0 and returns
    // before the divisions by d.
    float s = v != 0.0f ? (v - m) / v : 0.0f;
    if (s == 0.0f) return {0.0f, 0.0f, v};
    float d = v - m;
    float h;
    if (r == v) h = (g - b) / d;
    else if (g == v) h = 2.0f + (b - r) / d;
    else h = 4.0f + (r - g) / d;
    // With red largest and blue above green the angle is negative: (255, 0, 128) gives about -30.1
    // degrees, wrapped to 329.9.
    return {wrapDegrees(60.0f * h), s, v};
}

int toByte(float value) { return std::clamp(static_cast<int>(value), 0, 255); }

std::uint32_t fromHsv(Hsv c) {
    if (c.s == 0.0f) return packRgb(toByte(c.v), toByte(c.v), toByte(c.v));
    float h = wrapDegrees(c.h) / 60.0f;
    // h < 6 for every h below 360; the clamp only guards the sector index.
    int sector = std::clamp(static_cast<int>(std::floor(h)), 0, 5);
    float f = h - static_cast<float>(sector);
    float p = c.v * (1.0f - c.s);
    // Across a sector q falls from v to p while t rises from p to v, so neighbouring sectors meet
    // without a jump.
    float q = c.v * (1.0f - c.s * f);
    float t = c.v * (1.0f - c.s * (1.0f - f));
    float r, g, b;
    switch (sector) {
        case 0: r = c.v, g = t, b = p; break;
        case 1: r = q, g = c.v, b = p; break;
        case 2: r = p, g = c.v, b = t; break;
        case 3: r = p, g = q, b = c.v; break;
        case 4: r = t, g = p, b = c.v; break;
        default: r = c.v, g = p, b = q; break;
    }
    return packRgb(toByte(r), toByte(g), toByte(b));
}

}  // namespace

// Turns the hue by hueStep x 1.40625 degrees (256 steps a turn) and scales
// the saturation by (255 - desaturation) / 255; grey pixels stay grey.
void hueSaturation(TextureGenerator& g, int layer, int hueStep, int desaturation) {
    if (!validLayer(layer)) return;
    std::uint32_t* target = g.layers[layer];
    for (int i = 0; i < texturePixelCount; ++i) {
        std::uint32_t w = target[i];
        Hsv c = toHsv(static_cast<float>((w >> 16) & 255), static_cast<float>((w >> 8) & 255),
                      static_cast<float>(w & 255));
        if (c.s != 0.0f) {
            c.h = c.h + static_cast<float>(hueStep) * 1.40625f;
            c.s = c.s * static_cast<float>(255 - desaturation) / 255.0f;
        }
        target[i] = fromHsv(c);
    }
}
