#pragma once
// The effect player's state: per sample a static buffer and up to 119
// duplicates of it made on demand, the ring that remembers the duplicates in
// the order they were made (the oldest is given up when no new one can be
// made), and the handle table. Only the game thread touches it, after the
// set-up has finished.
#include "audio/effect_images.h"
#include "platform/effect_voices.h"

constexpr int effectSlots = 120;
constexpr int duplicateRingSize = 1024;
constexpr int maxEffectHandles = 16;
static_assert(effectSampleCount * (effectSlots - 1) <= duplicateRingSize,
              "the ring holds every duplicate there can be");

struct EffectSample {
    int baseRate;
    int slots[effectSlots];  // effect buffers; -1 for none
    int searchIndex;
};

struct SlotRef {
    int sample;  // -1 for none
    int slot;
};

struct SoundEffects {
    bool ready;
    EffectSample samples[effectSampleCount];
    SlotRef ring[duplicateRingSize];
    unsigned ringRead, ringWrite;  // counted modulo duplicateRingSize
    SlotRef handles[maxEffectHandles];
};

extern SoundEffects soundEffects;

// The set-up on a given output: decodes each image (in sample order) into a
// static buffer. False, with nothing kept, when any step fails.
// initSoundEffects runs it with the built-in images on the sound device when
// sound is on.
bool loadSoundEffects(EffectOutput output, const EffectImage (&images)[effectSampleCount]);
// The same with the built-in images; offline renders (a WAV of a run) use
// it with EffectOutput::offline and mix the voices into their own blocks.
bool loadBuiltinSoundEffects(EffectOutput output);

// The saver's set-up: the built-in images on the sound device, when sound
// is on. False when there is no sound.
bool initSoundEffects();

// Forgets every buffer and closes the voices (tests; the saver never does).
void shutdownSoundEffects();
