/*
 * Carries a channel through the ticks between rows. Each tick clears the update flags and the
 * temporary period offset, steps envelopes and fade, applies the volume column and then the
 * effect, and ends with updateVoice, which passes on only what was flagged. Effects rely on
 * memories, targets and note periods that the row tick left in the channel.
 */
#include <algorithm>

#include "audio/xm_channel_ops.h"

namespace {

// Rxy's x: how each retrigger changes the volume.
int retriggerVolume(int volume, int mode) {
    // The result may leave 0..64 and is clamped by retrigger: mode 14 turns 48 into 72, which
    // plays as 64. Modes 0 and 8 keep the volume.
    switch (mode) {
    case 1: return volume - 1;
    case 2: return volume - 2;
    case 3: return volume - 4;
    case 4: return volume - 8;
    case 5: return volume - 16;
    case 6: return volume * 2 / 3;
    case 7: return volume / 2;
    case 9: return volume + 1;
    case 10: return volume + 2;
    case 11: return volume + 4;
    case 12: return volume + 8;
    case 13: return volume + 16;
    case 14: return volume * 3 / 2;
    case 15: return volume * 2;
    default: return volume;
    }
}

void arpeggio(XmChannel& channel, int tick, int parameter) {
    // Phase 0 plays the plain note. Parameter 0x37 adds 192 on tick 1 and 448 on tick 2, which is
    // 3 and 7 semitones at 64 units each.
    int phase = tick % 3;
    if (phase == 1) channel.periodDelta = 64 * (parameter >> 4);
    else if (phase == 2) channel.periodDelta = 64 * (parameter & 15);
    channel.updates |= updateFrequency;
}

void noteDelayTick(XmModule& module, XmChannel& channel, const XmSample& sample, int delay, int volumeByte) {
    if (module.tick != delay) {
        // Drops what the envelopes and the volume column flagged earlier in this tick.
        channel.updates = 0;
        return;
    }
    resetFromSample(channel, sample);
    // The row tick worked out notePeriod but put the old period back, so the new pitch is taken
    // over here.
    channel.period = channel.notePeriod;
    channel.updates |= updateFrequency;
    if (volumeByte != 0) rowVolumeCommand(channel, volumeByte);
    // Set after the volume column, whose tone portamento command clears the trigger flag.
    channel.updates |= updateTrigger;
}

void retrigger(XmModule& module, XmChannel& channel) {
    // An interval of 4 at speed 12 fires on ticks 4 and 8. Zero is ruled out first, as it would
    // divide by zero.
    if (channel.retrigInterval == 0 || module.tick % channel.retrigInterval != 0) return;
    if (channel.retrigVolume != 0) {
        channel.volume = std::clamp(retriggerVolume(channel.volume, channel.retrigVolume), 0, 64);
        channel.updates |= updateVolume;
    }
    channel.updates |= updateTrigger;
}

// Slides keep the period within a range where the frequency is already at
// its floor or ceiling, so that endless slides cannot overflow it.
constexpr int maxPeriod = 1 << 24;

void tickEffect(XmModule& module, XmChannel& channel, const XmSample& sample, const std::uint8_t* cell) {
    int p = cell[4], x = p >> 4, y = p & 15;
    switch (cell[3]) {
    case 0x0:
        if (p != 0) arpeggio(channel, module.tick, p);
        break;
    case 0x1:
        channel.period = std::max(channel.period - 4 * channel.portaUpMemory, 56);
        channel.updates |= updateFrequency;
        break;
    case 0x2:
        channel.period = std::min(channel.period + 4 * channel.portaDownMemory, maxPeriod);
        channel.updates |= updateFrequency;
        break;
    case 0x3:
        tonePortamentoStep(channel);
        break;
    case 0x4:
        vibratoStep(channel);
        advanceVibrato(channel);
        break;
    case 0xE:
        if (x == 12 && module.tick == y) {
            // The cut only zeroes the volume, so a later volume command can bring the note back.
            channel.volume = 0;
            channel.updates |= updateVolume;
        } else if (x == 13) {
            noteDelayTick(module, channel, sample, y, cell[2]);
        }
        break;
    case 0x1B:
        retrigger(module, channel);
        break;
    default:
        break;
    }
}

}  // namespace

void processTickChannel(XmModule& module, int index, const std::uint8_t* cell) {
    XmChannel& channel = xmPlayer.channels[index];
    const XmInstrument& instrument = channelInstrument(module, channel);
    const XmSample& sample = lookUpSample(module, channel);
    channel.periodDelta = 0;
    channel.updates = 0;
    if ((instrument.volumeType & envelopeOn) && !channel.volumeEnvelope.done) stepVolumeEnvelope(channel, instrument);
    if ((instrument.panningType & envelopeOn) && !channel.panningEnvelope.done) stepPanningEnvelope(channel, instrument);
    if (channel.keyOff) fadeAfterKeyOff(channel, instrument);
    tickVolumeColumn(channel, cell[2]);
    tickEffect(module, channel, sample, cell);
    // Must follow the effect: vibrato and arpeggio assign periodDelta, while this adds to it.
    autoVibratoStep(channel, instrument);
    updateVoice(module, index, sample);
}
