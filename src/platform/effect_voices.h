#pragma once
// The effect voices, as DirectSound buffers or their stand-in: static
// buffers holding decoded 16-bit mono PCM, duplicates that share a static
// buffer's samples, and per-buffer frequency and volume. The game thread
// owns the buffers and makes every call below except mixEffectVoices.
// Where the voices are mixed in software, the audio device's callback calls
// mixEffectVoices for every block it sends, after the music, so the effects
// play independently of the music's ring, and limits the sum; where they
// are real DirectSound buffers, DirectSound mixes the device output and
// mixEffectVoices mixes only the offline output.
//
// In software the hand-over is lock free: each buffer's play or stop request is one
// 64-bit atomic word that the mixer picks up at its next block, and the
// mixer reports a finished play through a second atomic. A released
// duplicate's samples stay valid, since only static buffers own samples and
// those are never freed while the voices are open.
#include <cstdint>

constexpr int maxEffectBuffers = 1024;   // static buffers and duplicates together
constexpr int maxEffectClips = 32;       // static buffers (distinct sample memories)
constexpr int maxEffectClipFrames = 32768;

// What a buffer accepts, as DirectSound does: anything else is refused and
// the buffer keeps its previous value.
constexpr int minEffectFrequency = 100;
constexpr int maxEffectFrequency = 200000;
constexpr int minEffectAttenuation = -10000;  // hundredths of a decibel
constexpr int maxEffectAttenuation = 0;

enum class EffectOutput {
    device,   // mixed by the sound device's callback; fails without a device
    offline,  // mixed only by whoever calls mixEffectVoices (renders, tests)
};

// Opens the voices. Idempotent for the same output.
bool openEffectVoices(EffectOutput output);
// Releases every buffer. Only when nothing mixes: tests, or after the
// device is closed.
void closeEffectVoices();

// A static buffer holding a copy of `pcm`, playing at `rate` Hz, volume 0;
// -1 when the voices are closed, the tables are full or the data is bad.
int createEffectBuffer(const std::int16_t* pcm, int frames, int rate);
// A new buffer sharing `source`'s samples, with its frequency and volume;
// -1 when no buffer is left.
int duplicateEffectBuffer(int source);
// Stops and frees a buffer. A static buffer's samples stay until close.
void releaseEffectBuffer(int buffer);

bool setEffectFrequency(int buffer, int hertz);
bool setEffectAttenuation(int buffer, int hundredthsOfDecibel);
// Starts the buffer from its first sample, once, with its current values;
// a buffer that is playing starts over.
void playEffectBuffer(int buffer);
void stopEffectBuffer(int buffer);
// True from a play until its last sample has been mixed or it is stopped.
bool effectBufferPlaying(int buffer);

// What the game side knows of a buffer (for tools and tests).
struct EffectBufferStatus {
    bool exists;
    int clip;        // the sample memory it plays
    int frequency;
    int attenuation;
    int plays;       // playEffectBuffer calls since it was made
};
EffectBufferStatus effectBufferStatus(int buffer);
int effectBufferCount();

// Adds the playing effect voices into `stereo` (frames x 2 interleaved
// samples at audioOutputRate, in 16-bit units): the sum stays in float, for
// the output limiter (output_limiter.h) to bring back into 16 bits.
void mixEffectVoices(float* stereo, int frames);
