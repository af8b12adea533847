/*
 * Measures how fast a complete module is loaded and rendered, by the program's own renderer and,
 * where the build has them, by libopenmpt and libxmp. The own renderer needs the song's length
 * beforehand, so songFrames first plays the module tick by tick without mixing; the two libraries
 * report the end themselves. Each benchmark passes the frames of a single pass to reportRealtime.
 * Rendering works on shared mixer state, so every beginMusicRender is paired with an
 * endMusicRender before the module is released.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "audio/mixer.h"
#include "audio/module_stream.h"
#include "audio/music_render.h"
#include "audio/xm_loader.h"
#include "audio/xm_player.h"

#ifdef KELVANTO_HAVE_OPENMPT
#include <libopenmpt/libopenmpt.h>
#endif
#ifdef KELVANTO_HAVE_LIBXMP
#include <xmp.h>
#endif

// The whole built-in song, once through its order list, at 44,100 Hz
// stereo with linear interpolation: our renderChunk next to two trusted
// general-purpose players on the same module. Each pass loads the module
// and renders it, in all three. "realtime_x" is seconds of music per
// second of CPU.

namespace {

constexpr int rate = 44100;

// Frames from the first order until the song wraps to its restart position.
long songFrames(XmModule& module) {
    beginMusicRender(&module, 0);
    long frames = 0;
    // The song does not start on its last order, so leaving that order counts as the end only
    // after it has been reached. With three orders, 0, 1, 2 and then 0 or 1 stops the loop.
    bool lastOrderSeen = false;
    for (;;) {
        int order = module.orderPosition;
        if (order == module.songLength - 1) lastOrderSeen = true;
        if (lastOrderSeen && order != module.songLength - 1) break;
        module.tickHandler(module);
        // Read after the handler, so a tick that changes the tempo is counted at its new length.
        frames += module.samplesPerTick;
    }
    endMusicRender();
    return frames;
}

void reportRealtime(benchmark::State& state, long frames) {
    // The library multiplies by the iterations and divides by CPU time: a 200 second song rendered
    // in 0.5 seconds per pass gives 400.
    state.counters["realtime_x"] =
        benchmark::Counter(static_cast<double>(frames) / rate, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["song_seconds"] = static_cast<double>(frames) / rate;
}

}  // namespace

static void BM_MusicRenderChunkWholeSong(benchmark::State& state) {
    installBuiltinModuleStream();
    XmModule* module = loadModule("f.xm");
    if (!module) {
        state.SkipWithError("no built-in module");
        return;
    }
    long frames = songFrames(*module);
    // Counting has played this module to its end, so the timed passes load a fresh one.
    releaseModule(module);
    for (auto _ : state) {
        module = loadModule("f.xm");
        beginMusicRender(module, 0);
        // Whole chunks are rendered, so the last may run past the end; the reported length leaves
        // that excess out.
        for (long done = 0; done < frames; done += mixer.chunkFrames) renderChunk();
        benchmark::DoNotOptimize(mixer.ring[0]);
        endMusicRender();
        releaseModule(module);
    }
    reportRealtime(state, frames);
}
BENCHMARK(BM_MusicRenderChunkWholeSong)->Unit(benchmark::kMillisecond);

#ifdef KELVANTO_HAVE_OPENMPT
static void BM_MusicLibopenmptWholeSong(benchmark::State& state) {
    installBuiltinModuleStream();
    std::vector<std::int16_t> out(2 * 4096);
    long frames = 0;
    for (auto _ : state) {
        openmpt_module* mod = openmpt_module_create_from_memory2(builtinModuleData(), builtinModuleSize(), nullptr,
                                                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        if (!mod) {
            state.SkipWithError("libopenmpt refused the module");
            return;
        }
        // A filter length of 2 selects linear interpolation in libopenmpt.
        openmpt_module_set_render_param(mod, OPENMPT_MODULE_RENDER_INTERPOLATIONFILTER_LENGTH, 2);
        // Reset per pass, so the total left after the loop is one song and not the sum over
        // iterations.
        frames = 0;
        while (std::size_t n = openmpt_module_read_interleaved_stereo(mod, rate, 4096, out.data())) frames += n;
        benchmark::DoNotOptimize(out.data());
        openmpt_module_destroy(mod);
    }
    reportRealtime(state, frames);
}
BENCHMARK(BM_MusicLibopenmptWholeSong)->Unit(benchmark::kMillisecond);
#endif

#ifdef KELVANTO_HAVE_LIBXMP
static void BM_MusicLibxmpWholeSong(benchmark::State& state) {
    installBuiltinModuleStream();
    std::vector<std::int16_t> out(2 * 4096);
    long frames = 0;
    for (auto _ : state) {
        xmp_context ctx = xmp_create_context();
        if (xmp_load_module_from_memory(ctx, builtinModuleData(), static_cast<long>(builtinModuleSize())) != 0) {
            xmp_free_context(ctx);
            state.SkipWithError("libxmp refused the module");
            return;
        }
        xmp_start_player(ctx, rate, 0);
        // libxmp accepts this setting only once the player has been started.
        xmp_set_player(ctx, XMP_PLAYER_INTERP, XMP_INTERP_LINEAR);
        // The buffer is 8192 samples * 2 bytes, or 4096 stereo frames, and the count goes up in
        // whole buffers.
        frames = 0;
        // loop count 1: xmp_play_buffer reports the end once the song wraps.
        while (xmp_play_buffer(ctx, out.data(), static_cast<int>(out.size() * 2), 1) == 0) frames += 4096;
        benchmark::DoNotOptimize(out.data());
        xmp_end_player(ctx);
        xmp_release_module(ctx);
        xmp_free_context(ctx);
    }
    reportRealtime(state, frames);
}
BENCHMARK(BM_MusicLibxmpWholeSong)->Unit(benchmark::kMillisecond);
#endif
