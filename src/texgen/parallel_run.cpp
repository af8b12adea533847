#include <algorithm>
#include <atomic>
#include <cfenv>
#include <thread>
#include <vector>

#include "texgen/texture_generator.h"
#include "texgen/texture_operations.h"

namespace {

// Beyond this the longest program (image 0 or 1) bounds the wall time anyway.
constexpr int maxTextureThreads = 8;

struct ParallelRun {
    const TextureProgram* programs;
    std::uint32_t** images;
    int count;
    int roundingMode;
    std::atomic<int> next{0};
};

// The rounding mode is per thread, so each worker takes the caller's before
// touching a float; otherwise sineWarp's coordinates would differ.
void worker(ParallelRun& run) {
    std::fesetround(run.roundingMode);
    TextureGenerator* g = createTextureGenerator();
    if (g == nullptr) return;
    for (int i = run.next++; i < run.count; i = run.next++) runTextureProgram(*g, run.programs[i], run.images[i]);
    destroyTextureGenerator(g);
}

}  // namespace

std::uint32_t** runTextureProgramsParallel(const TextureProgram* programs, int threadCount) {
    buildToneTable();
    ParallelRun run;
    run.programs = programs;
    run.count = countTexturePrograms(programs);
    run.images = allocateTextureImages(run.count);
    if (run.images == nullptr) return nullptr;
    run.roundingMode = std::fegetround();
    int threads = std::clamp(std::min(threadCount, run.count), 1, maxTextureThreads);
    std::vector<std::thread> pool;
    pool.reserve(threads);
    for (int t = 1; t < threads; ++t) {
        try {
            pool.emplace_back(worker, std::ref(run));
        } catch (...) {
            break;  // no more threads: the remaining workers share the programs
        }
    }
    worker(run);
    for (std::thread& thread : pool) thread.join();
    return run.images;
}

std::uint32_t** generateBuiltInTextures() {
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    return runTextureProgramsParallel(textureProgramTable, cores > 0 ? cores : 1);
}
