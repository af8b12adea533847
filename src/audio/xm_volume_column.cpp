#include <algorithm>

#include "audio/xm_channel_ops.h"

// On the row tick: 0x10..0x50 set the volume; the high nibble picks slides
// (6, 7 also on later ticks; 8, 9 fine, only here), vibrato speed and depth,
// panning and a tone portamento.
void rowVolumeCommand(XmChannel& channel, int v) {
    if (v >= 0x10 && v <= 0x50) {
        channel.volume = v - 16;
        return;
    }
    int l = v & 15;
    switch (v >> 4) {
    case 0x6:
    case 0x8:
        channel.volume = std::max(channel.volume - l, 0);
        channel.updates |= updateVolume;
        break;
    case 0x7:
    case 0x9:
        channel.volume = std::min(channel.volume + l, 64);
        channel.updates |= updateVolume;
        break;
    case 0xA: channel.vibratoSpeed = static_cast<std::uint8_t>(l); break;
    case 0xB: channel.vibratoDepth = static_cast<std::uint8_t>(l); break;
    case 0xC:
        channel.panning = 16 * l;
        channel.updates |= updatePanning;
        break;
    case 0xD:
        channel.panning -= l;
        channel.updates |= updatePanning;
        break;
    case 0xE:
        channel.panning += l;
        channel.updates |= updatePanning;
        break;
    case 0xF:
        if (l != 0) channel.portaSpeed = static_cast<std::uint8_t>(16 * l);
        channel.portaTarget = channel.notePeriod;
        channel.updates &= static_cast<std::uint8_t>(~updateTrigger);
        break;
    default:
        break;  // 0x01..0x0F and 0x51..0x5F do nothing
    }
}

void tickVolumeColumn(XmChannel& channel, int v) {
    int l = v & 15;
    switch (v >> 4) {
    case 0x6:
        channel.volume = std::max(channel.volume - l, 0);
        channel.updates |= updateVolume;
        break;
    case 0x7:
        channel.volume = std::min(channel.volume + l, 64);
        channel.updates |= updateVolume;
        break;
    case 0xB:
        channel.vibratoDepth = static_cast<std::uint8_t>(l);
        vibratoStep(channel);
        advanceVibrato(channel);
        break;
    case 0xD:
        channel.panning -= l;
        channel.updates |= updatePanning;
        break;
    case 0xE:
        channel.panning += l;
        channel.updates |= updatePanning;
        break;
    case 0xF:
        tonePortamentoStep(channel);
        break;
    default:
        break;
    }
}

namespace {

// Back to its first point; the 16.16 value is left as it is and is
// replaced by the first point's as soon as the envelope steps.
void restartEnvelope(EnvelopeState& envelope, int output) {
    envelope.output = output;
    envelope.point = 0;
    envelope.tick = 0;
    envelope.slope = 0;
    envelope.done = 0;
}

}  // namespace

void resetFromSample(XmChannel& channel, const XmSample& sample) {
    channel.volume = sample.volume;
    channel.panning = sample.panning;
    restartEnvelope(channel.volumeEnvelope, 64);
    restartEnvelope(channel.panningEnvelope, 32);
    channel.keyOff = 0;
    channel.fade = fadeStart;
    channel.autoVibratoPosition = 0;
    channel.autoVibratoSweepCount = 0;
    channel.vibratoPosition = 0;
    channel.updates |= updateVolume | updatePanning;
}
