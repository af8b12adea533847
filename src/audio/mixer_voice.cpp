#include <algorithm>
#include <cstring>

#include "audio/mixer.h"
#include "audio/xm_player.h"

MixerVoice mixerVoices[maxMixerVoices];
MixerState mixer = {};

namespace {

// 20 ms chunks rounded down to whole groups of four frames; the ring holds a
// second's worth of chunks twice over.
int chunkFramesFor(int rate) { return (rate * chunkMilliseconds / 1000 + 3) & ~3; }

void setTargets(MixerVoice& v) {
    v.targetA = v.level * v.pan / 255;
    v.targetB = (255 - v.pan) * v.level / 255;
}

}  // namespace

void setUpMixer(int rate) {
    mixer.rate = rate;
    mixer.chunkFrames = chunkFramesFor(rate);
    mixer.ringFrames = (1000 / chunkMilliseconds) * mixer.chunkFrames * 2;
    mixer.chunkCount = mixer.ringFrames / mixer.chunkFrames;
    mixer.rampLength = rate * defaultRampFrames / 44100;
    mixer.ringGain = 1.0f;
    playerOutputRate = rate;
    std::memset(mixerVoices, 0, sizeof mixerVoices);
    for (int i = 0; i < maxMixerVoices; ++i) {
        mixerVoices[i].index = i;
        mixerVoices[i].step = std::uint64_t{1} << 32;
    }
}

// A sounding voice is not cut: it moves to its partner voice and fades out
// over one ramp there while the new note fades in on the channel's voice.
void triggerVoice(int channel, const XmSample& sample) {
    XmChannel& c = xmPlayer.channels[channel];
    MixerVoice& v = mixerVoices[c.voice];
    if (v.sample) {
        int w = v.index < partnerVoiceOffset ? v.index + partnerVoiceOffset : v.index - partnerVoiceOffset;
        mixerVoices[w] = v;
        mixerVoices[w].index = w;
        v.level = v.targetA = v.targetB = 0;
        c.voice = w;
    }
    MixerVoice& n = mixerVoices[c.voice];
    n.sample = &sample;
    if (n.startOffset >= sample.loopStart + sample.loopLength) n.startOffset = 0;
    n.position = static_cast<std::uint64_t>(n.startOffset) << 32;
    n.direction = voiceForward;
    n.startOffset = 0;
    n.currentA = n.currentB = 0;
    n.rampLeft = 0;
}

void setVoiceLevel(int voice, int level) {
    MixerVoice& v = mixerVoices[voice];
    v.level = level;
    setTargets(v);
}

void setVoicePan(int voice, int pan) {
    MixerVoice& v = mixerVoices[voice];
    v.pan = pan;
    setTargets(v);
}

// Below 100 Hz nothing is audible and the step would approach zero.
void setVoiceFrequency(int voice, int frequency) {
    MixerVoice& v = mixerVoices[voice];
    v.frequency = frequency;
    std::uint64_t g = static_cast<std::uint64_t>(std::max(frequency, 100));
    std::uint64_t rate = static_cast<std::uint64_t>(mixer.rate);
    v.step = (g / rate) << 32 | ((g % rate) << 32) / rate;
}

// A voice caught moving backward in a ping-pong loop must turn: backward
// from 0 it would read before the sample.
void restartVoice(int voice) {
    mixerVoices[voice].position = 0;
    mixerVoices[voice].direction = voiceForward;
    mixerVoices[voice].startOffset = 0;
}

void setVoiceStartOffset(int voice, int offset) { mixerVoices[voice].startOffset = offset; }
