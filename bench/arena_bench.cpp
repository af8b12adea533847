// Arena builds as a bout starts them: the default ring with score stacks,
// and a scripted arena of 300 boxes written the way mods are (a function,
// nested repeats, arithmetic and scene commands).
#include <benchmark/benchmark.h>

#include "arena/arena_build.h"
#include "physics/ranmar.h"
#include "physics/world.h"
#include "platform/memory.h"
#include "shell/game_state.h"

namespace {

void BM_DefaultRing(benchmark::State& state) {
    reserveScratchBodies();
    score[0] = 3;
    score[1] = 2;
    for (auto _ : state) {
        seedArenaRandom();
        buildDefaultRing(0);
        addScoreCubes(score);
        benchmark::DoNotOptimize(world.bodyCount);
    }
    score[0] = score[1] = 0;
    clearArenaWorld();
}
BENCHMARK(BM_DefaultRing)->Unit(benchmark::kMicrosecond);

const char* const threeHundredBoxes =
    "addbox(vec(31,3,31), vec(0,2,0), 0, 1);"
    "brick(p,turn)={ addbox(vec(1.4, 0.6, 0.7), p, 4, 0); turnto(rot(vec(0,0,1), vec(0, turn, 0))); breakability(60); };"
    "row = 0;"
    "repeat(15){"
    "  a = row * 0.1;"
    "  repeat(20){ brick(rot(vec(0, 5.6 + row * 1.25, 40), vec(0, a, 0)), a); a = a + pi / 10; }"
    "  row = row + 1;"
    "}"
    "addbox(vec(2,2,2), vec(0,30,0), 3, 0); cutplane(normalize(vec(1,1,0)), 0);";

void BM_ScriptArena300Boxes(benchmark::State& state) {
    scriptErrorReporter = nullptr;
    for (auto _ : state) {
        seedArenaRandom();
        bool ok = buildScriptWorld(threeHundredBoxes);
        if (!ok || world.bodyCount != 303) state.SkipWithError("the arena script did not build 303 bodies");
        benchmark::DoNotOptimize(world.bodyCount);
    }
    clearArenaWorld();
    scriptErrorReporter = showScriptErrorBox;
}
BENCHMARK(BM_ScriptArena300Boxes)->Unit(benchmark::kMicrosecond);

// The whole bout set-up path of the arena: the old world released and its
// pages handed back, then the same 300-box script; the difference to the
// build alone is the page faults of touching the new lists again.
void BM_SelectScriptArena300Boxes(benchmark::State& state) {
    scriptErrorReporter = nullptr;
    for (auto _ : state) {
        seedArenaRandom();
        clearArenaWorld();
        returnFreeMemory();
        bool ok = buildScriptWorld(threeHundredBoxes);
        if (!ok || world.bodyCount != 303) state.SkipWithError("the arena script did not build 303 bodies");
        benchmark::DoNotOptimize(world.bodyCount);
    }
    clearArenaWorld();
    scriptErrorReporter = showScriptErrorBox;
}
BENCHMARK(BM_SelectScriptArena300Boxes)->Unit(benchmark::kMicrosecond);

// The slowest scripts there are: each runs until its work budget is spent,
// one on cuts of many-faced boxes, one on reading alone. Their time is the
// longest any accepted script can take to build (about 0.2 s at most).
void BM_ScriptAtTheWorkBudget(benchmark::State& state) {
    const char* const scripts[] = {
        "repeat(300){addbox(1,vec(0,5,0),4,0);repeat(2100){cutplane(random(0)-0.5,0-0.8);}}",
        "repeat(1000000000){x = x + 1;}",
    };
    const char* script = scripts[state.range(0)];
    scriptErrorReporter = nullptr;
    for (auto _ : state) {
        seedArenaRandom();
        if (buildScriptWorld(script)) state.SkipWithError("the script ran within its budget");
    }
    clearArenaWorld();
    scriptErrorReporter = showScriptErrorBox;
}
BENCHMARK(BM_ScriptAtTheWorkBudget)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
