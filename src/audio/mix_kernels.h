#pragma once
// The per-frame loops of the mixer: linear interpolation between the two
// values around each 32.32 position, added to interleaved stereo floats.
// Every variant gives the same floats bit for bit: the same operations in
// the same order, only several frames at a time.
#include <cstdint>

constexpr float mixFractionScale = 1.0f / 2147483648.0f;  // 2^-31

inline float interpolateSample(const std::int16_t* data, std::uint64_t position) {
    std::uint32_t i = static_cast<std::uint32_t>(position >> 32);
    std::uint32_t f = static_cast<std::uint32_t>(position);
    float w = static_cast<float>(static_cast<std::int32_t>(f >> 1)) * mixFractionScale;
    float d0 = data[i];
    return d0 + (static_cast<float>(data[i + 1]) - d0) * w;
}

// Constant gains: right += v x a, left += v x b.
void mixSteady(const std::int16_t* data, std::uint64_t& position, std::uint64_t step, float a, float b, float* out,
               int frames);

// Gains moving by deltaA and deltaB after each frame; a and b come back as
// they stand after the last frame.
void mixRamp(const std::int16_t* data, std::uint64_t& position, std::uint64_t step, float& a, float& b, float deltaA,
             float deltaB, float* out, int frames);

// Rounds in the current rounding mode and saturates to 16 bits.
void convertToPcm(const float* mixed, std::int16_t* out, int values, float gain = 1.0f);
