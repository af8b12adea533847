#pragma once
// A loaded XM module: song header, order list, unpacked patterns, instruments
// with their envelopes, 16-bit sample data, and the song position the player
// keeps in the same record.
#include <cstdint>
#include <vector>

constexpr int maxSamplesPerInstrument = 16;
constexpr int maxEnvelopePoints = 12;
constexpr int keymapSize = 96;
constexpr int orderTableSize = 256;
constexpr int cellBytes = 5;
constexpr int emptyPatternRows = 64;
// Spare values after every sample: room for the interpolation guard.
constexpr int sampleGuardValues = 8;

// Loop types as the mixer reads them.
constexpr std::uint8_t loopNone = 1;
constexpr std::uint8_t loopForward = 2;
constexpr std::uint8_t loopPingPong = 4;

// Envelope type bits.
constexpr std::uint8_t envelopeOn = 1;
constexpr std::uint8_t envelopeSustain = 2;
constexpr std::uint8_t envelopeLoop = 4;

constexpr std::uint16_t flagLinearFrequencies = 1;

// Cell note values after loading.
constexpr std::uint8_t noteKeyOff = 255;

struct XmSample {
    std::vector<std::int16_t> data;  // length values plus sampleGuardValues; empty when length is 0
    std::int32_t length = 0;         // in samples
    std::int32_t loopStart = 0;
    std::int32_t loopLength = 0;
    std::uint8_t volume = 0;         // 0..64
    std::int8_t finetune = 0;
    std::int32_t panning = 0;        // 0..255
    std::uint8_t bitsPerSample = 0;  // 16 once loaded
    std::uint8_t loopType = 0;       // loopNone, loopForward or loopPingPong
    std::int8_t relativeNote = 0;    // semitones
};

struct EnvelopePoint {
    std::uint16_t x;  // tick
    std::uint16_t y;  // value 0..64
};

struct XmInstrument {
    std::int32_t sampleCount = 0;  // 0..16
    XmSample ownSamples[maxSamplesPerInstrument];
    std::uint8_t keymap[keymapSize] = {};
    EnvelopePoint volumeEnvelope[maxEnvelopePoints] = {};
    EnvelopePoint panningEnvelope[maxEnvelopePoints] = {};
    std::uint8_t volumePoints = 0, panningPoints = 0;
    std::uint8_t volumeSustain = 0, volumeLoopStart = 0, volumeLoopEnd = 0;
    std::uint8_t panningSustain = 0, panningLoopStart = 0, panningLoopEnd = 0;
    std::uint8_t volumeType = 0, panningType = 0;
    std::uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
    std::int32_t fadeout = 0;  // twice the file's value
};

struct XmPattern {
    std::int32_t rows = 0;
    // channels x cellBytes per row, row-major; may hold fewer rows than
    // `rows` (an empty or truncated pattern), the rest being empty.
    std::vector<std::uint8_t> cells;
};

struct XmModule;
using TickHandler = void (*)(XmModule& module);

struct XmModule {
    std::vector<XmPattern> patterns;        // patternSlots entries
    std::vector<XmInstrument> instruments;  // instrumentCount entries
    std::uint16_t songLength = 0;
    std::uint16_t restartPosition = 0;
    std::uint16_t channels = 0;
    std::int32_t patternsUsed = 0;
    std::int32_t patternSlots = 0;
    std::uint16_t instrumentCount = 0;
    std::uint16_t flags = 0;
    std::uint16_t defaultTempo = 0;
    std::uint16_t defaultBpm = 0;
    std::uint8_t orderTable[orderTableSize] = {};
    std::uint8_t globalVolume = 64;

    // Song position, kept by the player.
    std::int32_t samplesLeft = 0;
    std::int32_t samplesPerTick = 0;
    std::int32_t currentGlobalVolume = 64;
    std::int32_t tick = 0;
    std::int32_t speed = 0;
    std::int32_t bpm = 0;
    std::int32_t row = 0;
    std::int32_t orderPosition = 0;
    std::int32_t nextRow = -1;
    std::int32_t nextOrder = -1;
    TickHandler tickHandler = nullptr;
};

// The stand-ins for missing samples and instruments: all zero, no data.
extern const XmSample& emptySample;
extern const XmInstrument& emptyInstrument;

// Slot k of an instrument; the empty sample beyond its sample count.
const XmSample& instrumentSample(const XmInstrument& instrument, int slot);
