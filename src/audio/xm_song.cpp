/*
 * Plays a module one tick at a time. tickHandler fetches the current row's cells on each call and
 * hands one to each channel, through processRow on tick 0 and processTick on the other ticks. The
 * position lives in the module, the channels' playing state in the shared xmPlayer, so resetSong
 * has to set up both before a song starts.
 */
#include <algorithm>
#include <cstring>

#include "audio/xm_channel_ops.h"

XmPlayer xmPlayer = {};
// Read only when setBpm runs, so a new rate takes effect at the next tempo change or resetSong.
int playerOutputRate = 44100;

namespace {

// Stands in for any pattern the order table names beyond the stored ones
// (orders past the song length, a restart position past the end).
constexpr std::uint8_t emptyRow[maxPlayerChannels * cellBytes] = {};

const XmPattern* orderPattern(const XmModule& module, int orderPosition) {
    if (orderPosition < 0 || orderPosition >= orderTableSize) return nullptr;
    int number = module.orderTable[orderPosition];
    if (number >= static_cast<int>(module.patterns.size())) return nullptr;
    return &module.patterns[number];
}

int orderRows(const XmModule& module, int orderPosition) {
    const XmPattern* pattern = orderPattern(module, orderPosition);
    return pattern ? pattern->rows : emptyPatternRows;
}

void processRow(XmModule& module) {
    const std::uint8_t* cells = currentRowCells(module);
    // currentRowCells strides by the module's full channel count, but only this many cells are
    // played; emptyRow has room for no more.
    int channels = std::min<int>(module.channels, maxPlayerChannels);
    for (int i = 0; i < channels; ++i) processRowChannel(module, i, cells + i * cellBytes);
}

void processTick(XmModule& module) {
    const std::uint8_t* cells = currentRowCells(module);
    int channels = std::min<int>(module.channels, maxPlayerChannels);
    for (int i = 0; i < channels; ++i) processTickChannel(module, i, cells + i * cellBytes);
}

}  // namespace

const std::uint8_t* currentRowCells(const XmModule& module) {
    const XmPattern* pattern = orderPattern(module, module.orderPosition);
    if (!pattern || module.channels == 0 || module.row < 0 || module.row >= pattern->rows) return emptyRow;
    // Rows past the cells the file held are empty.
    std::size_t offset = static_cast<std::size_t>(module.row) * module.channels * cellBytes;
    if (offset >= pattern->cells.size()) return emptyRow;
    return &pattern->cells[offset];
}

const XmInstrument& channelInstrument(const XmModule& module, const XmChannel& channel) {
    if (channel.instrument >= module.instrumentCount) return emptyInstrument;
    return module.instruments[channel.instrument];
}

// Goes from instrument to keymap to sample slot, checking each index before using it. The
// channel's note and instrument count from 0, one less than in the cell.
const XmSample& lookUpSample(const XmModule& module, const XmChannel& channel) {
    if (channel.instrument >= module.instrumentCount) return emptySample;
    const XmInstrument& instrument = module.instruments[channel.instrument];
    if (channel.note >= keymapSize) return emptySample;
    int slot = instrument.keymap[channel.note];
    if (slot >= maxSamplesPerInstrument) return emptySample;
    return instrumentSample(instrument, slot);
}

void resetSong(XmModule& module, int orderPosition) {
    module.currentGlobalVolume = module.globalVolume;
    module.speed = module.defaultTempo;
    module.row = 0;
    module.orderPosition = orderPosition;
    // -1 means no move is pending, so the first tick 0 plays row 0 of the given order.
    module.nextRow = -1;
    module.nextOrder = -1;
    module.tick = 0;
    module.samplesLeft = 0;
    module.tickHandler = tickHandler;
    setBpm(module, module.defaultBpm);
    std::memset(xmPlayer.channels, 0, sizeof xmPlayer.channels);
}

// 2.5 / bpm seconds per tick, computed in single precision as the tracker
// did (689 output samples at 160 BPM and 44,100 Hz). A BPM of 0 from a
// damaged header would make the tick endless; it plays as 1.
void setBpm(XmModule& module, int bpm) {
    module.bpm = bpm;
    float b = static_cast<float>(std::max(bpm, 1));
    float samples = 1000.0f / (b * 0.4f) * static_cast<float>(playerOutputRate) * 0.001f;
    // At 125 BPM and 44,100 Hz a tick lasts 20 ms, or 882 samples. The floor of 1 keeps huge BPMs
    // from giving empty ticks.
    module.samplesPerTick = std::max(static_cast<std::int32_t>(samples), 1);
}

void tickHandler(XmModule& module) {
    if (module.tick == 0) {
        if (module.nextOrder >= 0) module.orderPosition = module.nextOrder;
        if (module.nextRow >= 0) module.row = module.nextRow;
        module.nextOrder = module.nextRow = -1;
        processRow(module);
        // The move is only noted here and taken at the next tick 0, because the row's later ticks
        // still read their cells through module.row. In a 64-row pattern, row 63 gives 64, which
        // becomes row 0 of the next order.
        module.nextRow = module.row + 1;
        if (module.nextRow >= orderRows(module, module.orderPosition)) {
            module.nextOrder = module.orderPosition + 1;
            if (module.nextOrder >= module.songLength) module.nextOrder = module.restartPosition;
            module.nextRow = 0;
        }
    } else {
        processTick(module);
    }
    module.tick += 1;
    // At speed 6 the tick runs 0 to 5; at speed 1 every tick starts a row.
    if (module.tick >= module.speed) module.tick -= module.speed;
}
