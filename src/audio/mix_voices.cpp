#include <cmath>
#include <cstdint>

#include "audio/mix_kernels.h"
#include "audio/mixer.h"

// Outline, per sounding voice: cut the frames into segments that end where
// the sample (or loop) ends or the gain ramp ends, each found by one
// division, so the per-frame loop has no tests; then handle the loop edge or
// the ramp's end and go on with the frames left.
//
// Stereo: the pan-weighted gain A goes to the right, B to the left, so pan
// 255 is hard right as in every XM player.

namespace {

struct Segment {
    int frames;
    bool reachesEnd;
};

// Exactly the frames until the position reaches the edge it moves to: the
// last frame of the segment reads inside the play range, and the position
// after it is at or past the edge. (A rounded-down frame count would leave
// the voice a hair short of the edge, or read one frame beyond it.)
Segment segmentToEnd(const MixerVoice& v, int remaining) {
    const XmSample& s = *v.sample;
    std::uint64_t start = static_cast<std::uint64_t>(s.loopStart) << 32;
    std::uint64_t end = static_cast<std::uint64_t>(s.loopStart + s.loopLength) << 32;
    std::uint64_t distance = v.direction == voiceForward ? end - v.position : v.position - start;
    std::uint64_t frames = (distance + v.step - 1) / v.step;
    if (frames <= static_cast<std::uint64_t>(remaining)) return {static_cast<int>(frames), true};
    return {remaining, false};
}

// A new target starts a ramp from the gain now applied; each side moves by
// a fixed factor per frame for rampLength frames.
void setUpRamp(MixerVoice& v, int rampLength) {
    if (v.rampLeft > 0 && v.targetA == v.lastTargetA && v.targetB == v.lastTargetB) return;
    v.lastTargetA = v.targetA;
    v.lastTargetB = v.targetB;
    v.deltaA = v.deltaB = 0.0f;
    int nowA = v.currentA / 256, nowB = v.currentB / 256;
    if (v.targetA != nowA) {
        v.deltaA = static_cast<float>(v.targetA - nowA) / 255.0f / static_cast<float>(rampLength);
        v.rampLeft = rampLength;
    }
    if (v.targetB != nowB) {
        v.deltaB = static_cast<float>(v.targetB - nowB) / 255.0f / static_cast<float>(rampLength);
        v.rampLeft = rampLength;
    }
}

// The position is stepped by two's-complement addition, so a backward
// segment may leave it "below zero"; differences are read as signed.
bool insideLoop(std::uint64_t position, std::uint64_t start, std::uint64_t end) {
    return static_cast<std::int64_t>(position - start) >= 0 && static_cast<std::int64_t>(position - end) < 0;
}

// Reflection about the edge that was crossed, one 2^-32 short of it. Two
// reflections shift the position by exactly twice the loop length, so the
// overshoot is folded first and at most two reflections remain. A voice
// that arrives exactly on the loop start is already inside: it only turns.
void bouncePingPong(MixerVoice& v, std::uint64_t start, std::uint64_t end) {
    std::uint64_t period = 2 * (end - start);
    if (insideLoop(v.position, start, end)) {
        v.direction = v.direction == voiceForward ? voiceBackward : voiceForward;
        return;
    }
    while (!insideLoop(v.position, start, end)) {
        if (static_cast<std::int64_t>(v.position - end) >= 0) {
            std::uint64_t over = (v.position - end) % period;
            v.position = end - over - 1;
            v.direction = voiceBackward;
        } else {
            std::uint64_t under = (start - v.position) % period;
            v.position = under == 0 ? start : start + under - 1;
            v.direction = voiceForward;
        }
    }
}

// False when the voice has stopped.
bool handleEnd(MixerVoice& v) {
    const XmSample& s = *v.sample;
    std::uint64_t start = static_cast<std::uint64_t>(s.loopStart) << 32;
    std::uint64_t length = static_cast<std::uint64_t>(s.loopLength) << 32;
    std::uint64_t end = start + length;
    if (s.loopType == loopForward && length > 0) {
        v.position = start + (v.position - end) % length;
        return true;
    }
    if (s.loopType == loopPingPong && length > 0) {
        bouncePingPong(v, start, end);
        return true;
    }
    v.sample = nullptr;
    v.position = 0;
    return false;
}

void finishRampSegment(MixerVoice& v, float a, float b, int frames) {
    v.currentA = static_cast<std::int32_t>(std::lrint(a * 255.0f * 256.0f));
    v.currentB = static_cast<std::int32_t>(std::lrint(b * 255.0f * 256.0f));
    v.rampLeft -= frames;
    if (v.rampLeft == 0) {
        v.deltaA = v.deltaB = 0.0f;
        v.currentA = v.targetA * 256;
        v.currentB = v.targetB * 256;
    }
}

// Every command that moves a voice keeps it inside its sample; this makes
// sure of it, so that no later command can make the mixer read outside the
// data: a backward voice outside its loop turns forward, and a forward one
// beyond the end is put on the end, where its loop rule takes over.
void keepInsideSample(MixerVoice& v) {
    const XmSample& s = *v.sample;
    std::uint64_t start = static_cast<std::uint64_t>(s.loopStart) << 32;
    std::uint64_t end = static_cast<std::uint64_t>(s.loopStart + s.loopLength) << 32;
    if (v.direction != voiceForward && (v.position < start || v.position >= end)) v.direction = voiceForward;
    if (v.position > end) v.position = end;
}

void mixVoice(MixerVoice& v, float* out, int frames, int rampLength) {
    keepInsideSample(v);
    int remaining = frames;
    while (remaining > 0) {
        Segment segment = segmentToEnd(v, remaining);
        setUpRamp(v, rampLength);
        bool ramp = v.rampLeft > 0;
        if (ramp && segment.frames > v.rampLeft) segment = {v.rampLeft, false};
        std::uint64_t step = v.direction == voiceForward ? v.step : 0 - v.step;
        const std::int16_t* data = v.sample->data.data();
        float* section = out + 2 * (frames - remaining);
        if (ramp) {
            float a = static_cast<float>(v.currentA) / 256.0f / 255.0f;
            float b = static_cast<float>(v.currentB) / 256.0f / 255.0f;
            mixRamp(data, v.position, step, a, b, v.deltaA, v.deltaB, section, segment.frames);
            finishRampSegment(v, a, b, segment.frames);
        } else if (v.targetA == 0 && v.targetB == 0) {
            // Silent (a faded-out partner voice): only the position moves.
            v.position += step * static_cast<std::uint64_t>(segment.frames);
        } else {
            float a = static_cast<float>(v.targetA) / 255.0f;
            float b = static_cast<float>(v.targetB) / 255.0f;
            mixSteady(data, v.position, step, a, b, section, segment.frames);
        }
        remaining -= segment.frames;
        if (segment.reachesEnd && !handleEnd(v)) return;
    }
}

}  // namespace

void mixVoices(float* out, int frames) {
    if (frames < 1) return;
    for (int i = 0; i < renderedVoices; ++i) {
        MixerVoice& v = mixerVoices[i];
        if (v.sample) mixVoice(v, out, frames, mixer.rampLength);
    }
}
