/*
 * Mixes mono clips into a stereo float stream while the game thread and the audio thread share no
 * lock. Control calls change the game's view of a buffer, and a play or stop packs that view into
 * one atomic word. The mixer compares the word with the one it applied last, starts or ends the
 * voice, and reports the serial of an ended play back. Samples are copied before a request can
 * name their clip, and the release store of the request makes them visible to the mixer. Creating
 * buffers fails until the voices are opened.
 */
#include "platform/portable/software_voices.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/audio_device.h"

namespace softwareVoices {

namespace {

// One static buffer's samples, with a zero after the last one so that the
// interpolation may always read one sample ahead.
struct Clip {
    std::int16_t pcm[maxEffectClipFrames + 1];
    int frames;
};

// The game thread's view of a buffer, as DirectSound would keep it.
struct GameBuffer {
    bool exists;
    bool playing;          // the last request was a play
    int clip;
    int frequency;
    int attenuation;
    int plays;
    std::uint32_t serial;  // of the last request; survives release so that stale reports never match
};

// What crosses to the mixer.
struct SharedBuffer {
    // Holds the latest request alone: a play and a stop sent between two looks of the mixer
    // collapse into the stop.
    std::atomic<std::uint64_t> request{0};
    std::atomic<std::uint32_t> finished{0};  // serial of the last play that ended
};

// The mixer's own state of a voice; touched by the audio thread only.
struct MixVoice {
    // The request word acted on last; a different word in the shared buffer is what marks a new
    // request.
    std::uint64_t applied;
    bool active;
    int clip;
    std::uint32_t serial;
    std::uint64_t position;  // 32.32 frames into the clip
    std::uint64_t step;
    float gain;
};

// Request word: serial (25 bits) | play (1) | clip (6) | -attenuation (14) | frequency (18).
constexpr int serialShift = 39, playShift = 38, clipShift = 32, attenuationShift = 18;
constexpr std::uint32_t serialMask = (1u << 25) - 1;
// Each limit must fit its field of the request word, or it would spill into the neighbouring one.
static_assert(maxEffectClips <= 64 && -minEffectAttenuation < (1 << 14) && maxEffectFrequency < (1 << 18));

Clip clips[maxEffectClips];
int clipCount = 0;
GameBuffer buffers[maxEffectBuffers];
SharedBuffer shared[maxEffectBuffers];
MixVoice voices[maxEffectBuffers];
std::atomic<int> bufferHighWater{0};  // the mixer looks at buffers below this
std::atomic<bool> voicesOpen{false};
EffectOutput openOutput = EffectOutput::offline;

bool valid(int buffer) { return buffer >= 0 && buffer < maxEffectBuffers && buffers[buffer].exists; }

std::uint64_t packRequest(std::uint32_t serial, bool play, const GameBuffer& b) {
    // The attenuation is zero or below in use and is stored negated, because the fields are
    // unsigned: -600 goes in as 600.
    return static_cast<std::uint64_t>(serial) << serialShift | static_cast<std::uint64_t>(play) << playShift |
           static_cast<std::uint64_t>(b.clip) << clipShift |
           static_cast<std::uint64_t>(-b.attenuation) << attenuationShift | static_cast<std::uint64_t>(b.frequency);
}

void sendRequest(int buffer, bool play) {
    GameBuffer& b = buffers[buffer];
    b.serial = (b.serial + 1) & serialMask;
    // This also keeps a request word from being 0, the value a fresh voice counts as already
    // applied.
    if (b.serial == 0) b.serial = 1;  // 0 is "never played"
    b.playing = play;
    shared[buffer].request.store(packRequest(b.serial, play, b), std::memory_order_release);
}

int newBuffer(int clip, int frequency, int attenuation) {
    for (int i = 0; i < maxEffectBuffers; ++i) {
        if (buffers[i].exists) continue;
        GameBuffer& b = buffers[i];
        b.exists = true;
        b.playing = false;
        b.clip = clip;
        b.frequency = frequency;
        b.attenuation = attenuation;
        b.plays = 0;
        // The mark does not fall when a buffer is released, so the mixer still reaches that slot
        // and sees its stop.
        if (i >= bufferHighWater.load(std::memory_order_relaxed))
            bufferHighWater.store(i + 1, std::memory_order_release);
        return i;
    }
    return -1;
}

}  // namespace

bool openEffectVoices(EffectOutput output) {
    // Opens are not counted: a second one for the same output succeeds, and a single close ends
    // them all.
    if (voicesOpen.load(std::memory_order_relaxed)) return output == openOutput;
    if (output == EffectOutput::device && !openAudioDevice()) return false;
    openOutput = output;
    voicesOpen.store(true, std::memory_order_release);
    return true;
}

void closeEffectVoices() {
    voicesOpen.store(false, std::memory_order_release);
    bufferHighWater.store(0, std::memory_order_release);
    clipCount = 0;
    for (int i = 0; i < maxEffectBuffers; ++i) {
        buffers[i] = GameBuffer{};
        shared[i].request.store(0, std::memory_order_relaxed);
        shared[i].finished.store(0, std::memory_order_relaxed);
        voices[i] = MixVoice{};
    }
}

int createEffectBuffer(const std::int16_t* pcm, int frames, int rate) {
    if (!voicesOpen.load(std::memory_order_relaxed) || clipCount == maxEffectClips) return -1;
    if (!pcm || frames <= 0 || frames > maxEffectClipFrames) return -1;
    if (rate < minEffectFrequency || rate > maxEffectFrequency) return -1;
    Clip& c = clips[clipCount];
    std::memcpy(c.pcm, pcm, sizeof(std::int16_t) * frames);
    c.pcm[frames] = 0;
    c.frames = frames;
    int buffer = newBuffer(clipCount, rate, 0);
    // The clip slot counts as taken only once a buffer refers to it; otherwise the next create
    // writes over it.
    if (buffer >= 0) ++clipCount;
    return buffer;
}

int duplicateEffectBuffer(int source) {
    if (!valid(source)) return -1;
    const GameBuffer& s = buffers[source];
    // Settings are copied as they are now; the duplicate starts silent with no plays counted.
    return newBuffer(s.clip, s.frequency, s.attenuation);
}

void releaseEffectBuffer(int buffer) {
    if (!valid(buffer)) return;
    // Must come before the slot is given up, since a stop on an invalid buffer is ignored. The
    // clip stays, as duplicates may still play it.
    stopEffectBuffer(buffer);
    buffers[buffer].exists = false;
}

bool setEffectFrequency(int buffer, int hertz) {
    if (!valid(buffer) || hertz < minEffectFrequency || hertz > maxEffectFrequency) return false;
    // Only the game's view changes here; a voice already sounding keeps its pitch, and the next
    // play carries the new value.
    buffers[buffer].frequency = hertz;
    return true;
}

bool setEffectAttenuation(int buffer, int hundredthsOfDecibel) {
    if (!valid(buffer) || hundredthsOfDecibel < minEffectAttenuation || hundredthsOfDecibel > maxEffectAttenuation)
        return false;
    buffers[buffer].attenuation = hundredthsOfDecibel;
    return true;
}

void playEffectBuffer(int buffer) {
    if (!valid(buffer)) return;
    ++buffers[buffer].plays;
    sendRequest(buffer, true);
}

void stopEffectBuffer(int buffer) {
    if (valid(buffer) && buffers[buffer].playing) sendRequest(buffer, false);
}

bool effectBufferPlaying(int buffer) {
    if (!valid(buffer) || !buffers[buffer].playing) return false;
    // True from the play call on, even before the mixer has seen it: if play 5 has ended and play
    // 6 was just sent, the report still says 5.
    return shared[buffer].finished.load(std::memory_order_acquire) != buffers[buffer].serial;
}

EffectBufferStatus effectBufferStatus(int buffer) {
    if (!valid(buffer)) return EffectBufferStatus{false, -1, 0, 0, 0};
    const GameBuffer& b = buffers[buffer];
    return EffectBufferStatus{true, b.clip, b.frequency, b.attenuation, b.plays};
}

int effectBufferCount() {
    int n = 0;
    for (const GameBuffer& b : buffers) n += b.exists;
    return n;
}

// ---- The audio thread's side ----

namespace {

constexpr int mixChunk = 256;

void finishVoice(int index) {
    voices[index].active = false;
    shared[index].finished.store(voices[index].serial, std::memory_order_release);
}

void applyRequest(int index, std::uint64_t request) {
    MixVoice& v = voices[index];
    v.applied = request;
    std::uint32_t serial = static_cast<std::uint32_t>(request >> serialShift);
    v.serial = serial;
    // A stop ends the voice at once and reports its own serial; the remaining fields are not
    // needed.
    if (!((request >> playShift) & 1)) {
        finishVoice(index);
        return;
    }
    int frequency = static_cast<int>(request & ((1u << 18) - 1));
    int attenuation = -static_cast<int>((request >> attenuationShift) & ((1u << 14) - 1));
    v.active = true;
    v.clip = static_cast<int>((request >> clipShift) & 63);
    // A play request restarts the clip from its beginning, even if this voice was still sounding.
    v.position = 0;
    // Clip frames per output frame in 32.32 fixed point: a 22,050 Hz clip on a 44,100 Hz output
    // steps by 0x80000000, half a frame.
    v.step = (static_cast<std::uint64_t>(frequency) << 32) / audioOutputRate;
    // Hundredths of a decibel to an amplitude factor: -600 is -6 dB, 10 to the power -0.3, about
    // 0.5.
    v.gain = std::pow(10.0f, static_cast<float>(attenuation) / 2000.0f);
}

// Adds one voice into `mono` for up to `frames` output frames.
void mixVoice(int index, float* mono, int frames) {
    MixVoice& v = voices[index];
    const Clip& c = clips[v.clip];
    std::uint64_t end = static_cast<std::uint64_t>(c.frames) << 32;
    if (v.position >= end) { finishVoice(index); return; }
    // Output frames before the position passes the last sample.
    std::uint64_t left = (end - v.position + v.step - 1) / v.step;
    // The division above rounds up: a clip of 4 frames at a step of 1.5 yields 3 output frames, at
    // 0, 1.5 and 3, and the next position, 4.5, is past the end. So the loop needs no bounds
    // check.
    int n = static_cast<int>(std::min<std::uint64_t>(left, frames));
    std::uint64_t position = v.position;
    const std::int16_t* pcm = c.pcm;
    float gain = v.gain;
    for (int k = 0; k < n; ++k) {
        std::uint32_t i = static_cast<std::uint32_t>(position >> 32);
        // The low 32 bits are the way to the next sample: position 0x140000000 is frame 1 plus
        // 0.25, giving three quarters of sample 1 and a quarter of sample 2.
        float fraction = static_cast<float>(static_cast<std::uint32_t>(position)) * (1.0f / 4294967296.0f);
        float s0 = pcm[i], s1 = pcm[i + 1];
        mono[k] += gain * (s0 + (s1 - s0) * fraction);
        position += v.step;
    }
    v.position = position;
    if (position >= end) finishVoice(index);
}

}  // namespace

void mixEffectVoices(float* stereo, int frames) {
    if (!voicesOpen.load(std::memory_order_acquire)) return;
    int count = bufferHighWater.load(std::memory_order_acquire);
    float mono[mixChunk];
    for (int done = 0; done < frames; done += mixChunk) {
        int n = std::min(mixChunk, frames - done);
        std::fill(mono, mono + n, 0.0f);
        bool any = false;
        for (int i = 0; i < count; ++i) {
            std::uint64_t request = shared[i].request.load(std::memory_order_acquire);
            // Requests are picked up once a chunk, so a sound starts or stops at a chunk's first
            // frame.
            if (request != voices[i].applied) applyRequest(i, request);
            if (!voices[i].active) continue;
            mixVoice(i, mono, n);
            any = true;
        }
        // With no voice active the chunk of stereo is left exactly as it was.
        if (!any) continue;
        // No pan is ever set: every effect sounds equally on both sides.
        float* out = stereo + 2 * done;
        for (int k = 0; k < n; ++k) {
            out[2 * k] += mono[k];
            out[2 * k + 1] += mono[k];
        }
    }
}

}  // namespace softwareVoices
