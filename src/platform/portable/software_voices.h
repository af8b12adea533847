#pragma once
// The effect voices mixed in software (effect_voices.h's contract, under
// names of their own): the whole of the effects where the sound device is
// fed by our own callback, and the offline output of platforms whose device
// output plays the effects through a sound API's own buffers.
#include <cstdint>

#include "platform/effect_voices.h"

namespace softwareVoices {

bool openEffectVoices(EffectOutput output);
void closeEffectVoices();
int createEffectBuffer(const std::int16_t* pcm, int frames, int rate);
int duplicateEffectBuffer(int source);
void releaseEffectBuffer(int buffer);
bool setEffectFrequency(int buffer, int hertz);
bool setEffectAttenuation(int buffer, int hundredthsOfDecibel);
void playEffectBuffer(int buffer);
void stopEffectBuffer(int buffer);
bool effectBufferPlaying(int buffer);
EffectBufferStatus effectBufferStatus(int buffer);
int effectBufferCount();
void mixEffectVoices(float* stereo, int frames);

}  // namespace softwareVoices
