#pragma once
// The records the generator fills and the FastTracker 2 XM writer.
#include <cstdint>
#include <string>
#include <vector>

constexpr int songChannels = 16;
constexpr int maxEnvelopePoints = 12;

struct Cell {
    std::uint8_t note = 0;        // 1..96 (C-0..B-7), 97 key off
    std::uint8_t instrument = 0;  // 1-based
    std::uint8_t volume = 0;      // volume column byte
    std::uint8_t effect = 0;
    std::uint8_t parameter = 0;
};

struct Pattern {
    int rows = 0;
    std::vector<Cell> cells;  // rows x songChannels, row-major
    Cell& at(int row, int channel) { return cells[row * songChannels + channel]; }
};

struct EnvelopePoint {
    int x, y;
};

struct Instrument {
    std::string name;
    std::vector<std::int16_t> data;
    bool sixteenBit = true;
    int loopStart = 0, loopLength = 0;  // in samples; length 0: no loop
    int volume = 64;
    int panning = 128;
    int relativeNote = 0, finetune = 0;
    std::vector<EnvelopePoint> envelope;  // volume envelope, 2..12 points
    int sustainPoint = -1;                // -1: none
    int fadeout = 0;                      // as stored in the file
    int vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
};

struct Song {
    std::string name;
    std::vector<int> orders;
    int restartPosition = 0;
    int tempo = 8, bpm = 160;
    std::vector<Pattern> patterns;
    std::vector<Instrument> instruments;
};

std::vector<unsigned char> writeXm(const Song& song);
