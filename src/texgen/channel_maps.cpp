// The per-byte operations: channel copies, products and the byte maps. Each
// float rule is evaluated once per possible byte value into a 256-entry map.
#include <algorithm>
#include <cmath>

#include "texgen/texture_operations.h"
#include "texgen/texture_pixels.h"

void copyChannel(TextureGenerator& g, int layer, int targetChannel, int sourceLayer, int sourceChannel) {
    if (!validLayer(layer) || !validLayer(sourceLayer) || !validChannel(targetChannel) || !validChannel(sourceChannel))
        return;
    std::uint32_t* target = g.layers[layer];
    const std::uint32_t* source = g.layers[sourceLayer];
    for (int i = 0; i < texturePixelCount; ++i)
        target[i] = writeChannel(target[i], targetChannel, readChannel(source[i], sourceChannel));
}

void multiplyLayers(TextureGenerator& g, int layer, int otherLayer) {
    if (!validLayer(layer) || !validLayer(otherLayer)) return;
    std::uint32_t* target = g.layers[layer];
    const std::uint32_t* other = g.layers[otherLayer];
    for (int i = 0; i < texturePixelCount; ++i) {
        std::uint32_t a = target[i], b = other[i];
        int red = static_cast<int>(((a >> 16) & 255) * ((b >> 16) & 255)) >> 8;
        int green = static_cast<int>(((a >> 8) & 255) * ((b >> 8) & 255)) >> 8;
        int blue = static_cast<int>((a & 255) * (b & 255)) >> 8;
        target[i] = packRgb(red, green, blue);
    }
}

// Gain in 1/32 steps about 128; results stay in 1..255.
void contrast(TextureGenerator& g, int layer, int gain) {
    if (!validLayer(layer)) return;
    std::uint8_t map[256];
    for (int v = 0; v < 256; ++v) {
        int scaled = static_cast<int>(static_cast<float>(gain) / 32.0f * static_cast<float>(v - 128));
        map[v] = static_cast<std::uint8_t>(std::clamp(scaled, -127, 127) + 128);
    }
    mapAllChannels(g.layers[layer], map);
}

void toneCurve(TextureGenerator& g, int layer, int row) {
    if (!validLayer(layer)) return;
    buildToneTable();
    mapAllChannels(g.layers[layer], toneTable[row & 255]);
}

// Folds a channel through a cosine of `frequency` full turns over 0..255.
void cosineRemap(TextureGenerator& g, int layer, int channel, int frequency) {
    if (!validLayer(layer) || !validChannel(channel)) return;
    // The single-precision full turn, as a double; the rest is double.
    constexpr double fullTurn = 6.2831854820251465;
    std::uint8_t map[256];
    for (int v = 0; v < 256; ++v)
        map[v] = static_cast<std::uint8_t>(static_cast<int>(127.0 - 127.0 * std::cos(fullTurn * frequency * v / 256.0)));
    mapChannel(g.layers[layer], channel, map);
}

// Maps 0..256 linearly onto low..high; equal ends use a span of 1, which
// sets the whole channel to low.
void linearRemap(TextureGenerator& g, int layer, int channel, int low, int high) {
    if (!validLayer(layer) || !validChannel(channel)) return;
    int span = low == high ? 1 : high - low;
    std::uint8_t map[256];
    for (int v = 0; v < 256; ++v)
        map[v] = static_cast<std::uint8_t>(
            static_cast<int>(static_cast<float>(low) + static_cast<float>(span) / 256.0f * static_cast<float>(v)));
    mapChannel(g.layers[layer], channel, map);
}
