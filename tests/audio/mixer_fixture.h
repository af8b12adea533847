#pragma once
// Hand-built samples and voices for the mixer tests.
#include <vector>

#include "audio/mixer.h"
#include "audio/xm_player.h"

namespace mixtest {

// `values` then the guard a loader would write and seven spare zeros.
inline XmSample makeSample(const std::vector<std::int16_t>& values, std::uint8_t loopType = loopNone,
                           int loopStart = 0, int loopLength = 0) {
    XmSample s;
    s.length = static_cast<int>(values.size());
    s.loopType = loopType;
    s.loopStart = loopType == loopNone ? 0 : loopStart;
    s.loopLength = loopType == loopNone ? s.length : loopLength;
    s.bitsPerSample = 16;
    s.data = values;
    s.data.resize(values.size() + sampleGuardValues, 0);
    int end = s.loopStart + s.loopLength;
    if (loopType == loopForward) s.data[end] = s.data[s.loopStart];
    if (loopType == loopPingPong) s.data[end] = s.data[end - 1];
    return s;
}

// Channel `channel` on voice `channel`, started on `sample` at full level
// with the ramp already over, so gains apply from the first frame.
inline MixerVoice& playSteady(int channel, const XmSample& sample, int frequency, int pan = 128, int level = 127) {
    xmPlayer.channels[channel].voice = channel;
    triggerVoice(channel, sample);
    MixerVoice& v = mixerVoices[xmPlayer.channels[channel].voice];
    setVoiceLevel(v.index, level);
    setVoicePan(v.index, pan);
    setVoiceFrequency(v.index, frequency);
    v.currentA = v.targetA * 256;
    v.currentB = v.targetB * 256;
    v.lastTargetA = v.targetA;
    v.lastTargetB = v.targetB;
    return v;
}

}  // namespace mixtest
