#include <benchmark/benchmark.h>

#include <cfenv>

#include "physics/ranmar.h"
#include "physics/world.h"
#include "shell/bout.h"
#include "shell/bout_step.h"
#include "shell/game_state.h"

// One whole game tick during a bout: the world step with both wrestlers'
// muscles and controllers, as the game thread runs it.

namespace {

void gameTick() {
    boutFrames += 1;
    stepBout();
}

// A fresh bout (the same one each time) advanced to its start, when the
// wrestlers charge.
void enterBout() {
    gameOver = 1;  // the set-up clears the scores: the same arena every time
    seedSessionRandomFromClock(12345);
    resetBoutClock();
    startNextBout();
    for (int i = 0; i < 1000 && GameState == BoutPhase::Ceremony; ++i) gameTick();
}

void BM_GameTickDuringBout(benchmark::State& state) {
    std::fesetround(FE_DOWNWARD);
    reserveScratchBodies();
    enterBout();
    int ticksInBout = 0;
    for (auto _ : state) {
        gameTick();
        // The first 500 ticks after the start: the charge, the fight and
        // the falls after the decision.
        if (++ticksInBout >= 500) {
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
