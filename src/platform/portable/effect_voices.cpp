// Platforms whose sound device mixes in our own callback play every effect
// through the software voices.
#include "platform/effect_voices.h"

#include "platform/portable/software_voices.h"

// The qualified name is needed: a bare call here would find this function itself and recurse
// without end.
bool openEffectVoices(EffectOutput output) { return softwareVoices::openEffectVoices(output); }
void closeEffectVoices() { softwareVoices::closeEffectVoices(); }
// The samples are copied, so pcm may be freed once this returns; -1 means no buffer was made.
int createEffectBuffer(const std::int16_t* pcm, int frames, int rate) {
    return softwareVoices::createEffectBuffer(pcm, frames, rate);
}
// The duplicate shares the source's samples and takes up only a buffer slot.
int duplicateEffectBuffer(int source) { return softwareVoices::duplicateEffectBuffer(source); }
void releaseEffectBuffer(int buffer) { softwareVoices::releaseEffectBuffer(buffer); }
bool setEffectFrequency(int buffer, int hertz) { return softwareVoices::setEffectFrequency(buffer, hertz); }
bool setEffectAttenuation(int buffer, int hundredthsOfDecibel) {
    return softwareVoices::setEffectAttenuation(buffer, hundredthsOfDecibel);
}
void playEffectBuffer(int buffer) { softwareVoices::playEffectBuffer(buffer); }
void stopEffectBuffer(int buffer) { softwareVoices::stopEffectBuffer(buffer); }
bool effectBufferPlaying(int buffer) { return softwareVoices::effectBufferPlaying(buffer); }
EffectBufferStatus effectBufferStatus(int buffer) { return softwareVoices::effectBufferStatus(buffer); }
int effectBufferCount() { return softwareVoices::effectBufferCount(); }
// Adds to what stereo already holds, so the caller puts the music or zeros there first.
void mixEffectVoices(float* stereo, int frames) { softwareVoices::mixEffectVoices(stereo, frames); }
