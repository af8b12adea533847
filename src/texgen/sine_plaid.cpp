#include "texgen/texture_operations.h"
#include "texgen/texture_pixels.h"

// Sum of a row sine and a column sine, 1..253 around 127.
void sinePlaid(TextureGenerator& g, int layer, int columnFrequency, int rowFrequency, int columnPhase, int rowPhase,
               int channel) {
    if (!validLayer(layer) || !validChannel(channel)) return;
    float rowSine[textureSize], columnSine[textureSize];
    for (int i = 0; i < textureSize; ++i) {
        rowSine[i] = textureSin(textureAngleStep * static_cast<float>(rowFrequency) * static_cast<float>(rowPhase + i));
        columnSine[i] =
            textureSin(textureAngleStep * static_cast<float>(columnFrequency) * static_cast<float>(columnPhase + i));
    }
    std::uint32_t* target = g.layers[layer];
    for (int y = 0; y < textureSize; ++y) {
        for (int x = 0; x < textureSize; ++x) {
            int v = static_cast<int>(63.0f * (rowSine[y] + columnSine[x]) + 127.0f);
            target[(y << 8) | x] = writeChannel(target[(y << 8) | x], channel, v);
        }
    }
}
