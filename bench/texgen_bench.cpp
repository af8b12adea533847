// The start-up texture run: all 23 built-in programs, once on one core and
// once spread over worker threads (each worker sets the rounding mode itself).
#include <benchmark/benchmark.h>

#include <cfenv>

#include "texgen/texture_generator.h"

static void runUnderRoundDown(benchmark::State& state, bool parallel) {
    int saved = std::fegetround();
    std::fesetround(FE_DOWNWARD);
    for (auto _ : state) {
        std::uint32_t** images = parallel ? runTextureProgramsParallel(textureProgramTable, static_cast<int>(state.range(0)))
                                          : runTexturePrograms(textureProgramTable, nullptr);
        benchmark::DoNotOptimize(images[textureImageCount - 1][0]);
        releaseTextureImages(images, textureImageCount);
    }
    std::fesetround(saved);
}

static void BM_TextureProgramsOneCore(benchmark::State& state) { runUnderRoundDown(state, false); }
static void BM_TextureProgramsThreads(benchmark::State& state) { runUnderRoundDown(state, true); }

BENCHMARK(BM_TextureProgramsOneCore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TextureProgramsThreads)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
