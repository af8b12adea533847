#pragma once
// Writes small XM modules for the loader, player and mixer tests: only the
// fields a test sets, everything else as a tracker would store it.
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace xmtest {

struct Cell {
    std::uint8_t note = 0, instrument = 0, volume = 0, effect = 0, parameter = 0;
};

struct Sample {
    std::vector<std::int16_t> values;  // written delta-coded, 8- or 16-bit
    bool sixteenBit = false;
    std::uint8_t loopType = 0;  // file type bits 0..1
    std::uint32_t loopStart = 0, loopLength = 0;  // in samples
    std::uint8_t volume = 64;
    std::int8_t finetune = 0;
    std::uint8_t panning = 128;
    std::int8_t relativeNote = 0;
    // When set, these byte values replace the header's length fields.
    bool rawLengths = false;
    std::uint32_t rawLength = 0, rawLoopStart = 0, rawLoopLength = 0;
    // When set, written as the data block instead of `values`.
    bool rawData = false;
    std::vector<std::uint8_t> data;
};

struct Envelope {
    std::vector<std::pair<int, int>> points;
    int sustain = 0, loopStart = 0, loopEnd = 0;
    std::uint8_t type = 0;
};

struct Instrument {
    std::vector<Sample> samples;
    int sampleCountField = -1;  // -1: samples.size()
    std::uint8_t keymap[96] = {};
    Envelope volume, panning;
    std::uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
    std::uint16_t fadeout = 0;  // the file's value
};

struct Pattern {
    int rows = 64;
    std::vector<Cell> cells;  // rows x channels; missing cells are empty
    bool forceEmpty = false;  // packed size 0
    std::vector<std::uint8_t> rawData;  // when not empty: written as the packed data
};

struct Module {
    std::string signature = "Extended Module: ";
    int channels = 4;
    int restartPosition = 0;
    std::uint16_t flags = 1;
    int tempo = 6, bpm = 125;
    std::vector<int> orders = {0};
    int songLengthField = -1;    // -1: orders.size()
    int patternCountField = -1;  // -1: patterns.size()
    std::vector<Pattern> patterns;
    std::vector<Instrument> instruments;
};

std::vector<std::uint8_t> write(const Module& module);

// One cell's packed bytes, as a tracker packs it.
std::vector<std::uint8_t> packCell(const Cell& cell);

// A pattern of `rows` rows with the given cells placed by (row, channel).
Pattern pattern(int rows, int channels, const std::vector<std::tuple<int, int, Cell>>& placed);

// A one-sample instrument mapping every note to it.
Instrument instrument(const Sample& sample);

}  // namespace xmtest
