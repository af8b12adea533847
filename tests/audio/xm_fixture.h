#pragma once
// Loading test modules from memory.
#include <memory>
#include <vector>

#include "audio/module_stream.h"
#include "audio/xm_loader.h"
#include "audio/xm_writer.h"

namespace xmtest {

struct ModuleDeleter {
    void operator()(XmModule* m) const { releaseModule(m); }
};
using ModulePtr = std::unique_ptr<XmModule, ModuleDeleter>;

inline ModulePtr loadBytes(const std::vector<std::uint8_t>& bytes, const char** failure = nullptr) {
    installMemoryModuleStream(bytes.data(), bytes.size());
    ModulePtr module(loadModule("test.xm", failure));
    installModuleStream(nullptr, nullptr, nullptr, nullptr, nullptr);
    return module;
}

inline ModulePtr load(const Module& m, const char** failure = nullptr) { return loadBytes(write(m), failure); }

// A module of one empty pattern and the given instruments.
inline Module withInstruments(std::vector<Instrument> instruments) {
    Module m;
    m.channels = 2;
    m.patterns = {pattern(4, 2, {})};
    m.instruments = std::move(instruments);
    return m;
}

}  // namespace xmtest

#include "audio/mixer.h"
#include "audio/xm_player.h"

namespace xmtest {

// A looped 16-bit sample long enough never to end during a test.
inline Sample loopedSample(int length = 1000) {
    Sample s;
    s.sixteenBit = true;
    for (int i = 0; i < length; ++i) s.values.push_back(static_cast<std::int16_t>((i % 50) * 400 - 10000));
    s.loopType = 1;
    s.loopStart = 0;
    s.loopLength = static_cast<std::uint32_t>(length);
    return s;
}

// One channel (or more) of rows, instrument 1 a looped sample.
inline Module rowsModule(const std::vector<std::tuple<int, int, Cell>>& placed, int rows = 8, int channels = 1,
                         int tempo = 6) {
    Module m;
    m.channels = channels;
    m.tempo = tempo;
    m.bpm = 125;
    m.patterns = {pattern(rows, channels, placed)};
    m.instruments = {instrument(loopedSample())};
    return m;
}

// The player on a freshly set-up mixer, driven tick by tick.
struct PlayerRun {
    ModulePtr module;
    explicit PlayerRun(const Module& m, int order = 0) : module(load(m)) {
        setUpMixer(44100);
        if (!module) return;
        resetSong(*module, order);
        for (int i = 0; i < maxPlayerChannels; ++i) xmPlayer.channels[i].voice = i;
        xmPlayer.module = module.get();
    }
    ~PlayerRun() { xmPlayer.module = nullptr; }
    void tick() { module->tickHandler(*module); }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) tick();
    }
    XmChannel& channel(int i = 0) { return xmPlayer.channels[i]; }
    MixerVoice& voice(int i = 0) { return mixerVoices[xmPlayer.channels[i].voice]; }
};

}  // namespace xmtest
