#include "audio/play_effect.h"

#include <cmath>

#include "audio/sound_effects.h"

namespace {

int bufferAt(SlotRef ref) {
    if (ref.sample < 0) return -1;
    return soundEffects.samples[ref.sample].slots[ref.slot];
}

// The first slot that is empty or silent; slot 0, which then starts over,
// when all are sounding.
int chooseSlot(EffectSample& s) {
    for (s.searchIndex = 0; s.searchIndex < effectSlots; ++s.searchIndex) {
        int buffer = s.slots[s.searchIndex];
        if (buffer < 0 || !effectBufferPlaying(buffer)) return s.searchIndex;
    }
    s.searchIndex = 0;
    return 0;
}

// Fills an empty slot with a duplicate of slot 0. When the voices have no
// room, the oldest duplicate of any sample is given up for it; false when
// none is left to give up.
bool fillSlot(int sample, int slot) {
    EffectSample& s = soundEffects.samples[sample];
    while (s.slots[slot] < 0) {
        int buffer = duplicateEffectBuffer(s.slots[0]);
        if (buffer >= 0) {
            s.slots[slot] = buffer;
            soundEffects.ring[soundEffects.ringWrite] = SlotRef{sample, slot};
            soundEffects.ringWrite = (soundEffects.ringWrite + 1) % duplicateRingSize;
            return true;
        }
        if (soundEffects.ringRead == soundEffects.ringWrite) return false;
        SlotRef& oldest = soundEffects.ring[soundEffects.ringRead];
        releaseEffectBuffer(bufferAt(oldest));
        soundEffects.samples[oldest.sample].slots[oldest.slot] = -1;
        oldest.sample = -1;
        soundEffects.ringRead = (soundEffects.ringRead + 1) % duplicateRingSize;
    }
    return true;
}

// The device takes 100..200,000 Hz and -10,000..0 hundredths of a decibel
// and refuses anything else, leaving the buffer as it was. The values are
// range-checked before the conversion to an integer, so an infinite or NaN
// pitch or a volume of 0 is refused like any other out-of-range value.
void setFrequency(int buffer, int baseRate, float pitch) {
    double hertz = std::trunc(static_cast<double>(baseRate) * pitch);
    if (hertz >= minEffectFrequency && hertz <= maxEffectFrequency) setEffectFrequency(buffer, static_cast<int>(hertz));
}

void setVolume(int buffer, float volume) {
    double attenuation = std::trunc(2000.0 * std::log10(static_cast<double>(volume)));
    if (attenuation >= minEffectAttenuation && attenuation <= maxEffectAttenuation)
        setEffectAttenuation(buffer, static_cast<int>(attenuation));
}

}  // namespace

void playEffect(int sample, float pitch, float volume, int handle) {
    // Handles beyond the table are treated as none.
    if (handle < 0 || handle >= maxEffectHandles) handle = 0;
    if (handle != 0) {
        int previous = bufferAt(soundEffects.handles[handle]);
        if (previous >= 0) stopEffectBuffer(previous);
    }
    if (!soundEffects.ready || sample < 0 || sample >= effectSampleCount) return;
    EffectSample& s = soundEffects.samples[sample];
    int slot = chooseSlot(s);
    if (!fillSlot(sample, slot)) return;
    int buffer = s.slots[slot];
    setFrequency(buffer, s.baseRate, pitch);
    setVolume(buffer, volume);
    playEffectBuffer(buffer);
    soundEffects.handles[handle] = SlotRef{sample, slot};
}
