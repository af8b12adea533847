#include <cfenv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "audio/sound_switch.h"
#include "physics/body.h"
#include "physics/ranmar.h"
#include "physics/world.h"
#include "render/camera.h"
#include "render/text_queue.h"
#include "screensaver/simulation_run.h"
#include "shell/bout.h"
#include "shell/bout_step.h"
#include "shell/fpu.h"
#include "shell/game_state.h"
#include "shell/overlay.h"
#include "shell/run_frame.h"

// The whole game flow without drawing or sound: every tick is treated as a
// rendered one, so the overlay decides gameOver and the arena-change rule
// runs every tick, exactly as on a display that keeps up.

namespace {

struct BoutLog {
    long long ticks;
    long long startTick;    // -1: not started
    long long decidedTick;  // -1: not decided
    int shatteredBefore;
    int maxBodies;
};

struct RunTotals {
    long long bouts, started, decided, timeouts;
    double decidedTickSum;
};

// Shattering is the one event that plays EffectSound::Shatter; the
// simulation plays nothing and counts those calls instead.
int shatterCount = 0;

void countShatters(int sample, float, float, int) {
    if (sample == static_cast<int>(EffectSound::Shatter)) ++shatterCount;
}

int shatteredBodies() { return shatterCount; }

bool anyNaN() {
    for (int i = 0; i < world.bodyCount; ++i) {
        const Body& b = world.bodies[i];
        if (b.removed) continue;
        if (std::isnan(b.position.x) || std::isnan(b.position.y) || std::isnan(b.position.z)) return true;
    }
    return false;
}

void printOptional(FILE* out, const char* name, long long value) {
    if (value < 0) {
        std::fprintf(out, "\"%s\":null,", name);
    } else {
        std::fprintf(out, "\"%s\":%lld,", name, value);
    }
}

void writeBoutLine(FILE* out, long long index, const BoutLog& log, const char* endedBy) {
    std::fprintf(out, "{\"bout\":%lld,\"ticks\":%lld,", index, log.ticks);
    printOptional(out, "startTick", log.startTick);
    printOptional(out, "decidedTick", log.decidedTick);
    printOptional(out, "winner", log.decidedTick >= 0 ? lastWinner : -1);
    printOptional(out, "loserPart", log.decidedTick >= 0 ? boutRecord.loserPart : -1);
    std::fprintf(out, "\"score\":[%d,%d],\"gameOver\":%s,\"endedBy\":\"%s\",", score[0], score[1],
                 gameOver ? "true" : "false", endedBy);
    std::fprintf(out, "\"knockdowns\":[%d,%d],\"getups\":[%d,%d],", boutRecord.knockdowns[0],
                 boutRecord.knockdowns[1], boutRecord.getups[0], boutRecord.getups[1]);
    std::fprintf(out, "\"shattered\":%d,\"maxBodies\":%d", shatteredBodies() - log.shatteredBefore, log.maxBodies);
    if (std::strcmp(endedBy, "unfinished") == 0) std::fprintf(out, ",\"unfinished\":true");
    std::fprintf(out, "}\n");
}

void countBout(RunTotals& totals, const BoutLog& log, bool timeout) {
    totals.bouts += 1;
    if (log.startTick >= 0) totals.started += 1;
    if (log.decidedTick >= 0) {
        totals.decided += 1;
        totals.decidedTickSum += static_cast<double>(log.decidedTick);
    }
    if (timeout) totals.timeouts += 1;
}

BoutLog freshLog() { return BoutLog{0, -1, -1, 0, world.bodyCount}; }

void watchTick(BoutLog& log) {
    log.ticks += 1;
    if (GameState != BoutPhase::Ceremony && log.startTick < 0) log.startTick = log.ticks;
    if (GameState == BoutPhase::Decided && log.decidedTick < 0) log.decidedTick = log.ticks;
    if (world.bodyCount > log.maxBodies) log.maxBodies = world.bodyCount;
}

// The run's state, reached from the tick table's entries.
struct SimulationRun {
    FILE* out;
    RunTotals totals;
    BoutLog log;
};
SimulationRun run;

void drawNothing() {}

void stepAndWatch() {
    stepBout();
    watchTick(run.log);
}

// The arena-change rule fired: the finished bout's line, then the next bout.
void logAndStartNextBout() {
    bool timeout = boutFrames > boutTickLimit;
    writeBoutLine(run.out, run.totals.bouts, run.log, timeout ? "timeout" : "still");
    countBout(run.totals, run.log, timeout);
    startNextBout();
    run.log = freshLog();
    run.log.shatteredBefore = shatteredBodies();
}

// Every tick is a rendered one, so the overlay and the arena-change rule run
// each tick; only the drawing itself is left out.
const TickSteps simulationSteps = {
    updateCamera, clearTextQueue, stepAndWatch, queueOverlayTexts, logAndStartNextBout, drawNothing,
    wrestlerStillFrames,
};

// What the run sets for itself besides the game it plays, put back however
// it ends: a caller that goes on showing the saver (the page) finds its
// sound, its sound sink and its rounding mode as they were.
struct RunSettingsScope {
    bool sound = soundOn();
    EffectSink sounds = boutSounds;
    int rounding = std::fegetround();
    RunSettingsScope() = default;
    RunSettingsScope(const RunSettingsScope&) = delete;
    RunSettingsScope& operator=(const RunSettingsScope&) = delete;
    ~RunSettingsScope() {
        setSoundOn(sound);
        boutSounds = sounds;
        std::fesetround(rounding);
    }
};

}  // namespace

int runSimulation(FILE* out, std::uint32_t seedClock, long long ticks, void (*progress)(long long done)) {
    RunSettingsScope scope;
    // Nothing is played: the music restarts of every bout stay silent.
    setSoundOn(false);
    loadFpuControlWord();
    seedSessionRandomFromClock(seedClock);
    reserveScratchBodies();
    boutSounds = countShatters;
    resetBoutClock();
    startNextBout();

    auto wallStart = std::chrono::steady_clock::now();
    run.out = out;
    run.totals = RunTotals{};
    run.log = freshLog();
    int exitCode = 0;
    long long ticksDone = 0;
    for (; ticksDone < ticks; ++ticksDone) {
        runFrameWith(simulationSteps, true);
        if (progress) progress(ticksDone + 1);
        if (anyNaN()) {
            std::fprintf(stderr, "kelvanto: a body became NaN at tick %lld\n", ticksDone + 1);
            exitCode = 1;
            ++ticksDone;
            break;
        }
    }
    std::fesetround(FE_TONEAREST);
    RunTotals& totals = run.totals;
    if (run.log.ticks > 0) {
        writeBoutLine(out, totals.bouts, run.log, "unfinished");
        countBout(totals, run.log, false);
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::fprintf(out, "{\"summary\":true,\"ticks\":%lld,\"bouts\":%lld,\"started\":%lld,\"decided\":%lld,", ticksDone,
                 totals.bouts, totals.started, totals.decided);
    std::fprintf(out, "\"timeouts\":%lld,\"meanDecidedTick\":", totals.timeouts);
    if (totals.decided > 0) {
        std::fprintf(out, "%.1f,", totals.decidedTickSum / static_cast<double>(totals.decided));
    } else {
        std::fprintf(out, "null,");
    }
    std::fprintf(out, "\"ticksPerSecond\":%.1f,\"wallSeconds\":%.3f}\n", wall > 0 ? static_cast<double>(ticksDone) / wall : 0.0, wall);
    return exitCode;
}
