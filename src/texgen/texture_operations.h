#pragma once
// The generator's arithmetic and one routine per opcode. Each routine works
// on layer `layer` of the generator; channel 0 is red, 1 green, 2 blue.
// Channels above 2 and layers above 3 make a routine do nothing.
#include <cstdint>

#include "texgen/texture_generator.h"
#include "texgen/texture_sampler.h"  // sampleFixed, sampleBilinear

// Single-precision pi, which lies just above pi: with it the octave weight
// halfway between lattice points is exactly 128 and sin(128 K) is slightly
// negative. Written as a literal so no run-time conversion can round it.
constexpr float texturePi = 3.14159274f;
constexpr float textureAngleStep = texturePi * 2.0f / 256.0f;  // K: one pixel of a full turn (exact)

// toneTable[row][value]: rows 0..127 scale down, 128..255 lift toward 255.
extern std::uint8_t toneTable[256][256];
void buildToneTable();  // once per process; later calls do nothing

// Four parameter bytes, the first as the highest byte.
std::int32_t seedFromBytes(int first, int second, int third, int fourth);
std::int32_t latticeHash(std::int32_t noiseSeed, std::int32_t i);

// Weight j of an octave with lattice spacing s, 0..255.
int octaveWeight(int j, int spacing);

void fractalNoise(TextureGenerator& g, int layer, int channel, std::int32_t seed);
void sinePlaid(TextureGenerator& g, int layer, int columnFrequency, int rowFrequency, int columnPhase, int rowPhase,
               int channel);
void cellDistance(TextureGenerator& g, int layer, int channel, int pointCount, int scale, std::int32_t seed);
void cubicNoise(TextureGenerator& g, int layer, int channel, int spacing, std::int32_t seed);
void sineWarp(TextureGenerator& g, int layer, int shiftXFrequency, int shiftYFrequency, int shiftXAmplitude,
              int shiftYAmplitude, int shiftXPhase, int shiftYPhase);
void blur(TextureGenerator& g, int layer, int passes);
void displace(TextureGenerator& g, int layer, int xLayer, int xChannel, int xScale, int yLayer, int yChannel,
              int yScale);
void copyChannel(TextureGenerator& g, int layer, int targetChannel, int sourceLayer, int sourceChannel);
void multiplyLayers(TextureGenerator& g, int layer, int otherLayer);
void contrast(TextureGenerator& g, int layer, int gain);
void toneCurve(TextureGenerator& g, int layer, int row);
void cosineRemap(TextureGenerator& g, int layer, int channel, int frequency);
void linearRemap(TextureGenerator& g, int layer, int channel, int low, int high);
void hueSaturation(TextureGenerator& g, int layer, int hueStep, int desaturation);
void paletteRamp(TextureGenerator& g, int layer, int indexChannel, int redLow, int redHigh, int greenLow,
                 int greenHigh, int blueLow, int blueHigh);
void emboss(TextureGenerator& g, int layer);

// Runs the routine of one 9-byte operation (an opcode without one does nothing).
void runTextureOperation(TextureGenerator& g, const std::uint8_t* operation);
