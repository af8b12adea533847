/*
 * Loads the effect samples into buffers at start-up and resets the shared soundEffects state.
 * initSoundEffects stops at once if sound is off; otherwise the built-in images go to
 * loadSoundEffects, which clears the state, opens the voices, then decodes each image. Loading is
 * all or nothing: one bad image releases the buffers made so far.
 */
#include <algorithm>
#include <iterator>

#include "audio/effect_image.h"
#include "audio/sound_effects.h"
#include "audio/sound_switch.h"

SoundEffects soundEffects;

namespace {

void clearState() {
    soundEffects.ready = false;
    for (EffectSample& s : soundEffects.samples) {
        s.baseRate = 0;
        std::fill(std::begin(s.slots), std::end(s.slots), -1);
        s.searchIndex = 0;
    }
    std::fill(std::begin(soundEffects.ring), std::end(soundEffects.ring), SlotRef{-1, 0});
    soundEffects.ringRead = soundEffects.ringWrite = 0;
    std::fill(std::begin(soundEffects.handles), std::end(soundEffects.handles), SlotRef{-1, 0});
}

// Decodes one built-in image and puts it into a static buffer in slot 0.
bool loadSample(int sample, EffectImage image) {
    // One array of 65,536 bytes, kept off the stack and reused by each call, so two loads must not
    // overlap.
    static std::int16_t pcm[maxEffectFrames];
    int frames = 0, rate = 0;
    if (decodeEffectImage(image.bytes, image.size, pcm, &frames, &rate) != EffectImageError::none) return false;
    int buffer = createEffectBuffer(pcm, frames, rate);
    if (buffer < 0) return false;
    EffectSample& s = soundEffects.samples[sample];
    s.baseRate = rate;
    s.slots[0] = buffer;
    s.searchIndex = 0;
    return true;
}

// Release comes first because clearState overwrites the slot numbers with -1. Samples the load did
// not reach pass -1 here.
void releaseLoaded() {
    for (EffectSample& s : soundEffects.samples) releaseEffectBuffer(s.slots[0]);
    clearState();
}

}  // namespace

bool loadSoundEffects(EffectOutput output, const EffectImage (&images)[effectSampleCount]) {
    clearState();
    if (!openEffectVoices(output)) return false;
    for (int sample = 0; sample < effectSampleCount; ++sample) {
        if (!loadSample(sample, images[sample])) {
            releaseLoaded();
            return false;
        }
    }
    // Set last, so ready stays false after any failed load.
    soundEffects.ready = true;
    return true;
}

void shutdownSoundEffects() {
    clearState();
    closeEffectVoices();
}

bool loadBuiltinSoundEffects(EffectOutput output) {
    EffectImage images[effectSampleCount];
    for (int sample = 0; sample < effectSampleCount; ++sample) images[sample] = builtinEffectImage(sample);
    return loadSoundEffects(output, images);
}

bool initSoundEffects() {
    if (!soundOn()) return false;
    return loadBuiltinSoundEffects(EffectOutput::device);
}
