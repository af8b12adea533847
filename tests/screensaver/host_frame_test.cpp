#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>

#include "common/fnv_digest.h"
#include "physics/body.h"
#include "physics/joint.h"
#include "physics/ranmar.h"
#include "physics/world.h"
#include "screensaver/host_frame.h"
#include "shell/bout.h"
#include "shell/frame_loop.h"
#include "shell/game_state.h"
#include "shell/run_frame.h"

// Of 120 ticks in a second, the frames a display of a given rate gets to see.
TEST(HostFrame, DrawsAsOftenAsTheDisplayRefreshes) {
    struct Case {
        int refresh;
        int drawnOf120;  // frames drawn in one second of ticks
    };
    const Case cases[] = {{60, 60}, {120, 120}, {144, 120}, {75, 60}, {50, 40}, {30, 30}, {24, 24}, {10, 10}, {0, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refresh);
        FramePacer pacer;
        pacer.rate = c.refresh;
        int drawn = 0;
        for (std::int64_t tick = 1; tick <= 120; ++tick) drawn += takeFrame(pacer, tick) ? 1 : 0;
        EXPECT_EQ(drawn, c.drawnOf120);
    }
}

// What the loop sleeps until is the tick takeFrame draws next; a tick that
// came late (a slow frame) is drawn as soon as it comes.
TEST(HostFrame, NextFrameTickIsTheOneTakeFrameDraws) {
    FramePacer pacer;
    pacer.rate = 30;
    EXPECT_EQ(nextFrameTick(pacer, 5), 5);  // the first rendered tick
    ASSERT_TRUE(takeFrame(pacer, 5));
    EXPECT_EQ(nextFrameTick(pacer, 6), 9);
    EXPECT_FALSE(takeFrame(pacer, 8));
    EXPECT_TRUE(takeFrame(pacer, 9));
    EXPECT_EQ(nextFrameTick(pacer, 20), 20);
    EXPECT_TRUE(takeFrame(pacer, 20));
}

TEST(HostFrame, LimitOnlyLowersTheDisplaysRate) {
    struct Case {
        int refresh, maxFps, rate;
    };
    const Case cases[] = {{60, 0, 60}, {60, 30, 30}, {60, 60, 60}, {60, 200, 60}, {144, 1000, 144}, {0, 24, 24}};
    for (const Case& c : cases) EXPECT_EQ(drawingRate(c.refresh, c.maxFps), c.rate) << c.refresh << " " << c.maxFps;
}

namespace {

// The game thread's loop on a scripted clock: each wait jumps to the
// moment the next tick is due, so a run sees every tick exactly once.
struct ScriptedRun {
    std::uint32_t nowMs = 0;
    int shown = 0;
    int waits = 0;
    FrameLoop loop;
};

ScriptedRun script;

std::int64_t scriptedTick(void*) { return static_cast<std::int64_t>(script.nowMs) * 120 / 1000; }
void scriptedWait(void*, std::int64_t tick) {
    ++script.waits;
    script.nowMs = static_cast<std::uint32_t>((tick * 1000 + 119) / 120);
}
void noPump(void*) {}
std::int64_t loopTick() { return script.loop.lastTick; }
void countShown() { ++script.shown; }

const TickSteps* runSteps = nullptr;
void scriptedRunFrame(void*, bool render) { runFrameWith(*runSteps, render); }
std::int64_t scriptedNextDrawn(void*, std::int64_t tick) { return runSteps->nextDrawnTick(tick); }

std::uint64_t gameDigest() {
    FnvDigest h;
    auto mix = [&h](const void* data, std::size_t size) { h.mix(data, size); };
    mix(&world.bodyCount, sizeof world.bodyCount);
    for (int i = 0; i < world.bodyCount; ++i) {
        const Body& b = world.bodies[i];
        mix(&b.position, sizeof b.position);
        mix(&b.velocity, sizeof b.velocity);
        mix(&b.orientation, sizeof b.orientation);
    }
    mix(&GameState, sizeof GameState);
    mix(score, sizeof score);
    mix(&boutFrames, sizeof boutFrames);
    return h.value;
}

struct LimitedRun {
    std::uint64_t digest;
    int shown;
    std::int64_t ticks;
    int boutFrames;
    int waits;  // the loop's sleeps: its wake-ups
};

LimitedRun runWithLimit(int maxFps, std::int64_t ticks) {
    reserveScratchBodies();
    clearBodies();
    for (Joint& j : world.joints) j = Joint{};
    world.jointCount = 0;
    boutFrames = 0;
    gameOver = 0;
    score[0] = score[1] = 0;
    int mode = std::fegetround();
    std::fesetround(FE_DOWNWARD);  // the saver's mode
    seedSessionRandomFromClock(3);  // its first bout ends after 2441 ticks
    startNextBout();

    HostFrameOptions options;
    options.refreshRate = 60;
    options.maxFps = maxFps;
    options.tick = loopTick;
    options.showFrame = countShown;
    runSteps = hostTickSteps(options);
    script = ScriptedRun{};
    LoopHooks hooks{nullptr, scriptedTick, scriptedRunFrame, scriptedWait, noPump, scriptedNextDrawn};
    FrameLoop& loop = script.loop;
    beginFrameLoop(loop, hooks);
    std::int64_t first = loop.lastTick;
    while (loop.lastTick - first < ticks) frameLoopPass(loop, hooks);
    std::fesetround(mode);
    return LimitedRun{gameDigest(), script.shown, loop.lastTick - first, boutFrames, script.waits};
}

}  // namespace

// The limit leaves out drawing and presenting only: every tick is still a
// rendered tick for the game (the overlay texts, the arena-change rule),
// the ones the loop sleeps through to the next drawn frame included, so the
// bouts are the same ones and the next bout is set up on the same tick.
TEST(HostFrame, FrameLimitChangesOnlyWhatIsDrawn) {
    constexpr std::int64_t ticks = 2700;  // past the first bout's end
    LimitedRun display = runWithLimit(0, ticks);
    LimitedRun limited = runWithLimit(30, ticks);
    ASSERT_EQ(display.ticks, ticks);
    ASSERT_EQ(limited.ticks, ticks);
    ASSERT_LT(display.boutFrames, ticks) << "the run must reach the arena change";
    EXPECT_EQ(limited.boutFrames, display.boutFrames);
    EXPECT_EQ(limited.digest, display.digest);
    EXPECT_EQ(display.shown, 1350);  // a 60 Hz display: every second tick
    EXPECT_EQ(limited.shown, 675);   // every fourth
    // The loop sleeps once a drawn frame, not once a tick.
    EXPECT_LE(display.waits, display.shown + 1);
    EXPECT_LE(limited.waits, limited.shown + 1);
}
