#include <algorithm>

#include "audio/mixer.h"
#include "audio/xm_channel_ops.h"

namespace {

struct CellFields {
    int note, instrument, volume, effect, parameter;
    int x() const { return parameter >> 4; }
    int y() const { return parameter & 15; }
};

CellFields cellFields(const std::uint8_t* cell) { return {cell[0], cell[1], cell[2], cell[3], cell[4]}; }

bool isNote(int note) { return note != 0 && note != noteKeyOff; }

// The linear table: 64 period units a semitone, C-4 at 4608. Modules
// without the linear flag play on the same table (their note pitches agree;
// only slide speeds would differ).
void takeNote(XmChannel& channel, const XmSample& sample, int note, bool porta) {
    channel.realNote = static_cast<std::uint8_t>(note + sample.relativeNote - 1);
    channel.notePeriod = 7680 - 64 * channel.realNote - sample.finetune / 2;
    if (!porta) channel.period = channel.notePeriod;
    channel.updates = updateTrigger;
}

void sampleOffset(XmChannel& channel, const XmSample& sample, int parameter) {
    if (parameter != 0) channel.offsetMemory = static_cast<std::uint8_t>(parameter);
    int offset = channel.offsetMemory * 256;
    // An offset past the end of the sample restarts the sounding note instead.
    if (offset >= sample.loopStart + sample.loopLength) {
        channel.updates &= static_cast<std::uint8_t>(~updateTrigger);
        channel.updates |= updateRestart;
    } else {
        setVoiceStartOffset(channel.voice, offset);
    }
}

struct SavedValues {
    int volume, period, panning;
};

void rowEffect(XmModule& module, XmChannel& channel, const XmSample& sample, const CellFields& cell,
               const SavedValues& saved) {
    int p = cell.parameter;
    switch (cell.effect) {
    case 0x1:
        if (p != 0) channel.portaUpMemory = static_cast<std::uint8_t>(p);
        break;
    case 0x2:
        if (p != 0) channel.portaDownMemory = static_cast<std::uint8_t>(p);
        break;
    case 0x3:
        if (p != 0) channel.portaSpeed = static_cast<std::uint8_t>(p);
        channel.portaTarget = channel.notePeriod;
        channel.updates &= static_cast<std::uint8_t>(~(updateTrigger | updateFrequency));
        break;
    case 0x4:
        if (cell.x() != 0) channel.vibratoSpeed = static_cast<std::uint8_t>(cell.x());
        if (cell.y() != 0) channel.vibratoDepth = static_cast<std::uint8_t>(cell.y());
        vibratoStep(channel);  // the position advances on the later ticks only
        break;
    case 0x9:
        sampleOffset(channel, sample, p);
        break;
    case 0xE:
        if (cell.x() == 2) {
            if (cell.y() != 0) channel.finePortaMemory = static_cast<std::uint8_t>(cell.y());
            channel.period += 4 * channel.finePortaMemory;
        } else if (cell.x() == 13) {
            // Note delay: nothing of this row reaches the voice until its tick.
            channel.volume = saved.volume;
            channel.period = saved.period;
            channel.panning = saved.panning;
            channel.updates = 0;
        }
        break;
    case 0xF:
        if (p < 32) module.speed = p;
        else setBpm(module, p);
        break;
    case 0x1B:
        if (p != 0) {
            channel.retrigVolume = static_cast<std::uint8_t>(cell.x());
            channel.retrigInterval = static_cast<std::uint8_t>(cell.y());
        }
        break;
    default:
        break;  // the rest of the effects are read and ignored
    }
}

}  // namespace

void processRowChannel(XmModule& module, int index, const std::uint8_t* raw) {
    XmChannel& channel = xmPlayer.channels[index];
    CellFields cell = cellFields(raw);
    // Tone portamento (3, and 5 with it) glides to the note instead of
    // taking it over, and keeps the instrument.
    bool porta = cell.effect == 3 || cell.effect == 5;
    if (cell.instrument != 0 && !porta) channel.instrument = static_cast<std::uint8_t>(cell.instrument - 1);
    if (isNote(cell.note) && !porta) channel.note = static_cast<std::uint8_t>(cell.note - 1);
    const XmInstrument& instrument = channelInstrument(module, channel);
    const XmSample& sample = lookUpSample(module, channel);

    SavedValues saved = {channel.volume, channel.period, channel.panning};
    channel.periodDelta = 0;
    channel.effect = static_cast<std::uint8_t>(cell.effect);
    channel.updates = 0;
    if (isNote(cell.note)) takeNote(channel, sample, cell.note, porta);
    channel.updates |= updateFrequency | updateVolume;
    if (cell.instrument != 0) resetFromSample(channel, sample);
    if (cell.volume != 0) rowVolumeCommand(channel, cell.volume);
    if (cell.note == noteKeyOff || cell.effect == 0x14) channel.keyOff = 1;  // Kxx: key off whatever its parameter
    if (instrument.volumeType & envelopeOn) {
        if (!channel.volumeEnvelope.done) stepVolumeEnvelope(channel, instrument);
    } else if (channel.keyOff) {
        channel.volumeEnvelope.output = 0;  // without an envelope a key off silences at once
    }
    if ((instrument.panningType & envelopeOn) && !channel.panningEnvelope.done) stepPanningEnvelope(channel, instrument);
    if (channel.keyOff) fadeAfterKeyOff(channel, instrument);
    rowEffect(module, channel, sample, cell, saved);
    autoVibratoStep(channel, instrument);
    updateVoice(module, index, sample);
}
