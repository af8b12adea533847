#pragma once
// The software mixer: 64 rendered voices playing 16-bit samples at any pitch
// with linear interpolation and 128-frame gain ramps, summed in floats and
// written as 16-bit stereo into a looping ring of about two seconds that the
// output device plays over and over. A music thread renders each 20 ms chunk
// again as soon as the device has played it; between ticks of the song it
// calls the player's tick handler.
#include <cstdint>

#include "audio/xm_module.h"

constexpr int maxMixerVoices = 256;
constexpr int renderedVoices = 64;
constexpr int partnerVoiceOffset = 32;
constexpr int chunkMilliseconds = 20;
constexpr int defaultRampFrames = 128;

constexpr int voiceForward = 1;
constexpr int voiceBackward = 2;

// Gains are in 1/255 of a sample's amplitude; pan 0 is left, 255 right.
struct MixerVoice {
    std::int32_t index;
    std::int32_t frequency;
    std::int32_t level;  // 0..127
    std::int32_t pan;    // 0..255
    std::int32_t startOffset;
    const XmSample* sample;  // nullptr: idle
    std::int32_t targetA;    // level x pan div 255: the right side
    std::int32_t targetB;    // (255 - pan) x level div 255: the left side
    std::uint64_t position;  // 32.32 fixed point
    std::uint64_t step;      // 32.32 fixed point, per output frame
    std::int32_t direction;
    std::int32_t lastTargetA, lastTargetB;
    std::int32_t currentA, currentB;  // applied gain times 256
    float deltaA, deltaB;             // change of the applied gain factor per frame
    std::int32_t rampLeft;
};

struct MixerState {
    int rate;
    int chunkFrames;
    int ringFrames;
    int chunkCount;
    int rampLength;
    std::int16_t* ring;   // ringFrames stereo frames
    float* mixBuffer;     // two floats per ring frame
    int writeIndex;       // next chunk to render
    XmModule* module;     // the module being rendered, nullptr when stopped
    bool deviceOpen;
    float ringGain;       // on the mix as it goes into the ring: 1, lower for a device that needs headroom
};

extern MixerVoice mixerVoices[maxMixerVoices];
extern MixerState mixer;

// Sizes for `rate` and all 256 voices back to zero with their own index and
// a step of 1.0. openOutput does this once the device is open; offline
// renders call it alone.
void setUpMixer(int rate);

// Fails, doing nothing, unless the module stream is installed or when no
// output device opens.
bool openOutput(int rate);
void closeOutput();
// Renders the first two seconds on the calling thread, then lets the device
// loop over the ring and starts the music thread (where the platform has
// threads).
bool startPlayback(XmModule* module, int orderPosition);
void stopPlayback();
// The start of playback without the device or the thread, for offline
// renders: after it each renderChunk writes chunk writeIndex of the ring.
// Needs setUpMixer (or openOutput) first; closeOutput ends it.
bool preparePlayback(XmModule* module, int orderPosition);
// Stops the music, then releases the module.
void freeModule(XmModule* module);

// Voice commands of the player's voice update.
void triggerVoice(int channel, const XmSample& sample);
void setVoiceLevel(int voice, int level);
void setVoicePan(int voice, int pan);
void setVoiceFrequency(int voice, int frequency);
void restartVoice(int voice);
// The sample position the voice's next trigger starts from (used once).
void setVoiceStartOffset(int voice, int offset);

// Renders every chunk the device has played since the last call: the music
// thread's pass, and on a host without threads the frame loop's.
void renderPlayedChunks();
// Renders chunk writeIndex of the ring and advances writeIndex.
void renderChunk();
// Adds `frames` frames of every sounding voice to `out` (interleaved left,
// right).
void mixVoices(float* out, int frames);
