#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "audio/mixer.h"
#include "audio/xm_channel_ops.h"

namespace {

// volume (0..64) x envelope (0..64) x fade (0..65536) x global volume (0..64)
// scaled to the mixer's 0..127 levels.
int voiceLevel(const XmModule& module, const XmChannel& channel) {
    std::int64_t product = static_cast<std::int64_t>(channel.volume) * channel.volumeEnvelope.output * channel.fade *
                           module.currentGlobalVolume * 255;
    return static_cast<int>(std::clamp<std::int64_t>(product / (std::int64_t{1} << 35), 0, 127));
}

// The envelope swings the panning by at most the distance to the nearer edge.
int voicePan(const XmChannel& channel) {
    int p = channel.panning;
    int swing = (128 - std::abs(p - 128)) / 32;
    return std::clamp(p + swing * (channel.panningEnvelope.output - 32), 0, 255);
}

// Linear table: 768 period units an octave, period 4608 (C-4) at 8,363 Hz.
// The octave factor is 1/768 rounded to single precision, as the tracker had
// it. A period driven far below the audible range would overflow the
// frequency; it is held at the largest one.
int voiceFrequency(const XmChannel& channel) {
    const double k = 0x1.555556p-10;  // 1/768 to single precision, whatever the rounding mode
    double exponent = static_cast<double>(4608 - channel.period + channel.periodDelta) * k;
    double f = std::trunc(8363.0 * std::exp2(exponent));
    return static_cast<int>(std::clamp(f, 0.0, 2147483647.0));
}

}  // namespace

void updateVoice(const XmModule& module, int index, const XmSample& sample) {
    XmChannel& channel = xmPlayer.channels[index];
    std::uint8_t updates = channel.updates;
    if (channel.period + channel.periodDelta == 0) updates &= static_cast<std::uint8_t>(~updateFrequency);
    if (updates & updateTrigger) triggerVoice(index, sample);
    int voice = channel.voice;
    if (updates & updateVolume) setVoiceLevel(voice, voiceLevel(module, channel));
    if (updates & updatePanning) setVoicePan(voice, voicePan(channel));
    if (updates & updateFrequency) setVoiceFrequency(voice, voiceFrequency(channel));
    if (updates & updateRestart) restartVoice(voice);
}
