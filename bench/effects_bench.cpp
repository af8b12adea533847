#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio_device.h"
#include "platform/effect_voices.h"
#include "platform/output_limiter.h"

// 120 effect voices sounding at once, at rates between 0.5 and 1.5 times
// the output's, mixed in 512-frame blocks and limited as the device
// callback does (their sum is far beyond full scale, so the limiter works
// all the time).
// "core_percent" is the share of one core that mixing in real time takes.
static void BM_MixEffectVoices120(benchmark::State& state) {
    constexpr int voices = 120, block = 512;
    openEffectVoices(EffectOutput::offline);
    std::vector<std::int16_t> clip(maxEffectClipFrames);
    for (int i = 0; i < maxEffectClipFrames; ++i)
        clip[i] = static_cast<std::int16_t>(8000 * std::sin(i * 0.05) * std::exp(-i / 20000.0));
    int source = createEffectBuffer(clip.data(), maxEffectClipFrames, 44100);
    std::vector<int> buffers = {source};
    for (int i = 1; i < voices; ++i) buffers.push_back(duplicateEffectBuffer(source));
    for (int i = 0; i < voices; ++i) {
        setEffectFrequency(buffers[i], 22050 + i * 370);
        setEffectAttenuation(buffers[i], -i * 20);
    }
    std::vector<std::int16_t> out(2 * block);
    static OutputLimiter limiter;
    resetOutputLimiter(limiter);
    int blocks = 0;
    for (auto _ : state) {
        // Restart them all well before the fastest has ended.
        if (blocks++ % 32 == 0)
            for (int b : buffers) playEffectBuffer(b);
        std::fill(out.begin(), out.end(), std::int16_t{0});  // the music's place
        mixEffectsAndLimit(limiter, out.data(), block);
        benchmark::DoNotOptimize(out.data());
    }
    double realTime = static_cast<double>(block) / audioOutputRate;
    // Inverted rate: elapsed CPU time / (iterations x realTime), in percent.
    state.counters["core_percent"] = benchmark::Counter(
        realTime / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    closeEffectVoices();
}
BENCHMARK(BM_MixEffectVoices120);
