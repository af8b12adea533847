#pragma once
// The seven built-in effect samples as compiled into the binary, indexed by
// the sample number callers pass to playEffect.
#include <cstddef>

constexpr int effectSampleCount = 7;

struct EffectImage {
    const unsigned char* bytes;
    std::size_t size;
};

EffectImage builtinEffectImage(int sample);
