#include <benchmark/benchmark.h>

#include <cfenv>

#include "physics/ranmar.h"
#include "physics/world.h"
#include "shell/game_state.h"
#include "shell/subsystems.h"

// One whole game tick during a bout: the world step with both wrestlers'
// muscles and controllers, as the game thread runs it.

namespace {

void gameTick() {
    boutFrames += 1;
    stepWorld();
}

// A fresh bout advanced until its wrestlers have engaged.
void enterBout() {
    seedSessionRandomFromClock(12345);
    resetBoutClock();
    startNextBout();
    for (int i = 0; i < 4000 && GameState != 1; ++i) gameTick();
    for (int i = 0; i < 150; ++i) gameTick();
}

void BM_GameTickDuringBout(benchmark::State& state) {
    std::fesetround(FE_DOWNWARD);
    reserveScratchBodies();
    enterBout();
    int ticksInBout = 0;
    for (auto _ : state) {
        gameTick();
        // Measure only the bout itself: restart when it is decided or long.
        if (GameState != 1 || ++ticksInBout > 2000) {
            state.PauseTiming();
            enterBout();
            ticksInBout = 0;
            state.ResumeTiming();
        }
    }
    std::fesetround(FE_TONEAREST);
}
BENCHMARK(BM_GameTickDuringBout)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
