#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/xm_channel_ops.h"

// Always a sine, whatever the module's waveform command would ask for. The
// rectified sine over positions -32..31 covers two humps, and the sign of
// the position picks the direction. In double: 2 x 16 x 0.049087375 lies
// just below pi / 2, so the peak is 255; a float sine rounds it up to 256.
void vibratoStep(XmChannel& channel) {
    double angle = 2.0 * channel.vibratoPosition * 0.049087375;
    int w = static_cast<int>(std::fabs(std::sin(angle)) * 256.0);
    int d = ((w * channel.vibratoDepth) / 32) & ~3;
    channel.periodDelta = channel.vibratoPosition < 0 ? d : -d;
    channel.updates |= updateFrequency;
}

void advanceVibrato(XmChannel& channel) {
    int position = channel.vibratoPosition + channel.vibratoSpeed;
    if (position > 31) position -= 64;
    channel.vibratoPosition = static_cast<std::int8_t>(position);
}

void tonePortamentoStep(XmChannel& channel) {
    int speed = 4 * channel.portaSpeed;
    if (channel.period < channel.portaTarget) channel.period = std::min(channel.period + speed, channel.portaTarget);
    if (channel.period > channel.portaTarget) channel.period = std::max(channel.period - speed, channel.portaTarget);
    channel.updates |= updateFrequency;
}

namespace {

int autoVibratoWave(int type, int position) {
    switch (type) {
    // In double, as for 4xy: the peaks at 64 and 192 are 63 and -63.
    case 0: return static_cast<int>(std::sin(position * 0.024543688) * 64.0);
    case 1: return position < 128 ? 64 : -64;
    // The ramps are halved by a shift, rounding toward minus infinity.
    case 2: return (128 - (position + 128) % 256) >> 1;
    case 3: return (128 - (384 - position) % 256) >> 1;
    default: return 0;
    }
}

}  // namespace

// The instrument's own vibrato, every tick, fading in over vibratoSweep
// ticks after the note's reset.
void autoVibratoStep(XmChannel& channel, const XmInstrument& instrument) {
    int w = autoVibratoWave(instrument.vibratoType, channel.autoVibratoPosition) * instrument.vibratoDepth;
    if (instrument.vibratoSweep != 0) w = (w * channel.autoVibratoSweepCount) / instrument.vibratoSweep;
    channel.periodDelta += w >> 6;  // arithmetic shift, as the tracker did
    channel.autoVibratoSweepCount = std::min<int>(channel.autoVibratoSweepCount + 1, instrument.vibratoSweep);
    channel.autoVibratoPosition += instrument.vibratoRate;
    if (channel.autoVibratoPosition > 255) channel.autoVibratoPosition -= 256;
    channel.updates |= updateFrequency;
}
