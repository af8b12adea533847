#pragma once
// The XM player: turns the rows and ticks of a loaded module into voice
// commands for the mixer. The mixer calls tickHandler once per tick, after
// that tick's samples have been rendered.
#include <cstdint>

#include "audio/xm_module.h"

constexpr int maxPlayerChannels = 32;
constexpr int fadeStart = 65536;

// updates flags: what the voice update sends to the channel's voice.
constexpr std::uint8_t updateFrequency = 1;
constexpr std::uint8_t updateVolume = 2;
constexpr std::uint8_t updatePanning = 4;
constexpr std::uint8_t updateTrigger = 8;
constexpr std::uint8_t updateRestart = 0x20;

struct EnvelopeState {
    std::int32_t tick;
    std::int32_t point;
    std::int32_t value;  // 16.16 fixed point
    std::int32_t output;
    std::int32_t slope;
    std::uint8_t done;
};

struct XmChannel {
    std::uint8_t note;  // 0-based
    std::uint8_t updates;
    std::int32_t voice;  // index of the channel's current mixer voice
    std::int32_t period;
    std::int32_t volume;
    std::int32_t panning;
    std::int32_t periodDelta;
    EnvelopeState volumeEnvelope;
    EnvelopeState panningEnvelope;
    std::int32_t fade;
    std::int32_t autoVibratoPosition;
    std::int32_t autoVibratoSweepCount;
    std::uint8_t keyOff;
    std::uint8_t instrument;  // 0-based
    std::uint8_t realNote;
    std::int32_t notePeriod;
    std::uint8_t effect;
    std::uint8_t offsetMemory;
    std::uint8_t portaDownMemory, portaUpMemory;
    std::uint8_t retrigVolume, retrigInterval;
    std::int32_t portaTarget;
    std::uint8_t portaSpeed;
    std::int8_t vibratoPosition;  // -32..31
    std::uint8_t vibratoSpeed, vibratoDepth;
    std::uint8_t finePortaMemory;
};

struct XmPlayer {
    XmModule* module;  // nullptr when stopped
    XmChannel channels[maxPlayerChannels];
};

extern XmPlayer xmPlayer;

// Song position back to orderPosition, channels cleared, tempo and BPM from
// the module header.
void resetSong(XmModule& module, int orderPosition);
// Ticks last 2.5 / bpm seconds of output.
void setBpm(XmModule& module, int bpm);
void tickHandler(XmModule& module);

// The output rate the tick length is computed for (the mixer's rate).
extern int playerOutputRate;
