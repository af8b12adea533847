// The physics step on a bout-like scene: the fixed ring, two jointed
// figures in a heap on it, and optionally loose debris.
#include <benchmark/benchmark.h>

#include "bout_scene.h"
#include "physics/fracture.h"
#include "physics/ranmar.h"
#include "shell/game_state.h"

namespace {

void stepScene(benchmark::State& state) {
    settleScene();
    for (auto _ : state) {
        ++boutFrames;
        stepWorld(boutFrames);
    }
    state.counters["contacts"] = world.contactCount;
    state.counters["bodies"] = world.bodyCount;
    int awake = 0;
    for (int i = 0; i < world.bodyCount; ++i) {
        const Body& b = world.bodies[i];
        if (!b.removed && !b.fixed && !b.asleep) awake += 1;
    }
    state.counters["awake"] = awake;
}

void BM_StepRingWithFigures(benchmark::State& state) {
    layOutHeap(0);
    stepScene(state);
}
// Forty loose boxes on top of the 57 ring bodies and 30 figure parts give 127 bodies at the start.
void BM_StepRingWithFiguresAndDebris(benchmark::State& state) {
    layOutHeap(40);
    stepScene(state);
}
void BM_StepFiguresApart(benchmark::State& state) {
    layOutFiguresApart();
    stepScene(state);
}

// A mod's heap of loose boxes, which take the 3 solver passes of any
// loose body.
void BM_StepBoxHeap(benchmark::State& state) {
    layOutBoxHeap(static_cast<int>(state.range(0)));
    stepScene(state);
}

void BM_ShatterBox(benchmark::State& state) {
    resetBenchWorld();
    for (auto _ : state) {
        state.PauseTiming();
        clearBodies();
        seedArenaRandom();
        Body* box = createBox(1, -1, 1, 0, 5, 0, 0, 1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(shatterBody(*box, Vec3{0.3f, 5.8f, 0.1f}));
    }
}

}  // namespace

BENCHMARK(BM_StepRingWithFigures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepRingWithFiguresAndDebris)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepFiguresApart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepBoxHeap)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShatterBox)->Unit(benchmark::kMicrosecond);
