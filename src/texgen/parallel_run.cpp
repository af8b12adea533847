#include <algorithm>
#include <atomic>
#include <cfenv>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "texgen/texture_generator.h"
#include "texgen/texture_operations.h"

namespace {

// Beyond this the longest program (image 0 or 1) bounds the wall time anyway.
constexpr int maxTextureThreads = 8;
// Generation in the background only has to keep up with the opening of the
// window and device beside it; each worker holds a generator of its own
// (about 2.5 MiB), so fewer of them keep the start-up's peak memory down.
constexpr int maxBackgroundThreads = 4;

struct ParallelRun {
    const TextureProgram* programs;
    std::uint32_t** images;
    int count;
    int roundingMode;
    std::atomic<int> next{0};
};

// The rounding mode is per thread, so each worker takes the run's before
// touching a float; otherwise sineWarp's coordinates would differ.
void worker(ParallelRun& run) {
    int i = run.next++;
    if (i >= run.count) return;  // all taken: no generator needed
    int saved = std::fegetround();
    std::fesetround(run.roundingMode);
    TextureGenerator* g = createTextureGenerator();
    if (g != nullptr) {
        for (; i < run.count; i = run.next++) runTextureProgram(*g, run.programs[i], run.images[i]);
        destroyTextureGenerator(g);
    }
    std::fesetround(saved);
}

// Starts up to threads - 1 more workers; returns how many started.
int startWorkers(ParallelRun& run, int threads, std::vector<std::thread>& pool) {
    pool.reserve(threads);
    for (int t = 1; t < threads; ++t) {
        try {
            pool.emplace_back(worker, std::ref(run));
        } catch (...) {
            break;  // no more threads: the remaining workers share the programs
        }
    }
    return static_cast<int>(pool.size());
}

int coreCount() {
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    return cores > 0 ? cores : 1;
}

// The built-in images begun by startBuiltInTextures: its workers, and the
// run they share. Joined by generateBuiltInTextures, or at exit.
struct BackgroundRun {
    ParallelRun run;
    std::vector<std::thread> pool;
    bool started = false;
    ~BackgroundRun() {
        for (std::thread& thread : pool) thread.join();
    }
};

BackgroundRun background;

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
    startWorkers(run, threads, pool);
    worker(run);
    for (std::thread& thread : pool) thread.join();
    return run.images;
}

void startBuiltInTextures(int roundingMode) {
    if (background.started) return;
    buildToneTable();
    ParallelRun& run = background.run;
    run.programs = textureProgramTable;
    run.count = countTexturePrograms(textureProgramTable);
    run.images = allocateTextureImages(run.count);
    if (run.images == nullptr) return;
    run.roundingMode = roundingMode;
    background.started = true;
    // Every worker here is an extra thread: the caller goes on with its own
    // start-up and joins in when it needs the images.
    int threads = std::clamp(std::min(coreCount() - 1, run.count), 1, maxBackgroundThreads);
    startWorkers(run, threads + 1, background.pool);
}

std::uint32_t** generateBuiltInTextures() {
    if (!background.started) return runTextureProgramsParallel(textureProgramTable, coreCount());
    background.started = false;
    ParallelRun& run = background.run;
    worker(run);  // whatever no worker has taken yet
    for (std::thread& thread : background.pool) thread.join();
    background.pool.clear();
    return run.images;
}
