// Arena builds as a bout starts them: the default ring with score stacks,
// and a scripted arena of 300 boxes written the way mods are (a function,
// nested repeats, arithmetic and scene commands).
#include <benchmark/benchmark.h>

#include <cfenv>
#include <string>

#include "arena/arena_build.h"
#include "arena/script_compiler.h"
#include "physics/ranmar.h"
#include "physics/world.h"
#include "platform/memory.h"
#include "shell/fpu.h"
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

// The slowest scripts there are: each runs until its work budget is spent
// on the step that takes longest per unit of work. Their times bound what
// any accepted script can take to build (docs/script-budget.md derives it),
// under the game thread's rounding toward minus infinity.
std::string hostileScript(int kind) {
    auto repeated = [](const std::string& piece, int times) {
        std::string s;
        for (int i = 0; i < times; ++i) s += piece;
        return s;
    };
    const std::string endless = "repeat(1000000000)";
    const std::string huge = "1" + std::string(38, '0');  // near the largest float
    switch (kind) {
    case 0: return "repeat(300){addbox(1,vec(0,5,0),4,0);repeat(2100){cutplane(random(0)-0.5,0-0.8);}}";
    case 1: return endless + "{x = x + 1;}";
    case 2: {  // the oldest of 1,021 globals whose names share all but their last digits
        std::string s;
        for (int i = 0; i < 1020; ++i) s += "qqqqqqqqqqq" + std::to_string(1000 + i) + "=1;";
        return s + endless + "{y=qqqqqqqqqqq1000;}";
    }
    case 3: {  // the oldest of 256 functions
        std::string s;
        for (int i = 0; i < 256; ++i) s += "ffffffffffff" + std::to_string(100 + i) + "()={};";
        return s + endless + "{ffffffffffff100();}";
    }
    case 4: return endless + "{x=" + repeated("(", 250) + "1" + repeated(")", 250) + ";}";
    case 5: return endless + "{x=1" + repeated("+1", 63) + ";}";
    case 6: return "a=0-2;b=" + huge + ";" + endless + "{x=a^b;}";  // a cosine of 1e38 pi, three times
    case 7: return "a=" + huge + ";" + endless + "{x=cos(a);}";
    case 8: return "a=" + huge + ";" + endless + "{x=rot(a,a);}";
    case 9: return "g(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p)={a" + repeated("+a", 61) + ";};" + endless +
                   "{g(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16);}";
    default: return "f()={};" + endless + "{f();}";
    }
}

const char* const hostileScriptNames[] = {"cuts",          "reading",      "globals",   "functions",
                                          "brackets",      "operands",     "power",     "cosine",
                                          "rotation",      "parameters",   "calls"};

void BM_ScriptAtTheWorkBudget(benchmark::State& state) {
    std::string script = hostileScript(static_cast<int>(state.range(0)));
    state.SetLabel(hostileScriptNames[state.range(0)]);
    scriptErrorReporter = nullptr;
    loadFpuControlWord();
    for (auto _ : state) {
        // Functions outlive their script; each run starts without them.
        for (int i = 0; i < scriptCompiler.functionCount; ++i) scriptCompiler.functions[i] = ScriptFunction{};
        scriptCompiler.functionCount = 0;
        seedArenaRandom();
        if (buildScriptWorld(script.c_str()) || scriptCompiler.errorMessage != tooMuchWorkMessage) {
            state.SkipWithError("the script did not run until its budget was spent");
            break;
        }
    }
    std::fesetround(FE_TONEAREST);
    clearArenaWorld();
    scriptErrorReporter = showScriptErrorBox;
}
BENCHMARK(BM_ScriptAtTheWorkBudget)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);

}  // namespace
