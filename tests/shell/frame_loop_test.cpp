#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "shell/frame_clock.h"
#include "shell/frame_loop.h"

namespace {

// A clock that reads a fixed tick, and a record of what the loop did.
struct FakeLoop {
    std::int64_t now = 0;
    std::vector<bool> frames;  // the render flag of every simulated tick
    int waits = 0, pumps = 0;
    std::int64_t waitedFor = -1;  // the tick of the last wait
};

LoopHooks hooksFor(FakeLoop& fake) {
    return LoopHooks{
        &fake,
        [](void* c) { return static_cast<FakeLoop*>(c)->now; },
        [](void* c, bool render) { static_cast<FakeLoop*>(c)->frames.push_back(render); },
        [](void* c, std::int64_t tick) {
            auto* fake = static_cast<FakeLoop*>(c);
            fake->waits += 1;
            fake->waitedFor = tick;
        },
        [](void* c) { static_cast<FakeLoop*>(c)->pumps += 1; },
    };
}

struct CatchUpCase {
    int ahead;
    int passesToCatchUp;  // passes that simulate a tick before the loop is level with the clock
    int jumpsTo;          // lastTick after the first pass
};

}  // namespace

TEST(FrameLoop, CatchesUpOneTickPerPassAndRendersOnlyTheCurrentTick) {
    const CatchUpCase cases[] = {
        {1, 1, 1001},   // one ahead: simulated and rendered at once
        {5, 5, 1001},   // five passes, only the fifth renders
        {21, 21, 1001}, // 20 behind after the step is not more than the limit
        {22, 1, 1022},  // 21 behind after the step: jump to the clock
        {30, 1, 1030},  // the lag is dropped, one tick simulated and rendered
    };
    for (const CatchUpCase& c : cases) {
        SCOPED_TRACE(c.ahead);
        FakeLoop fake;
        fake.now = 1000;
        LoopHooks hooks = hooksFor(fake);
        FrameLoop loop;
        beginFrameLoop(loop, hooks);
        fake.now = 1000 + c.ahead;
        frameLoopPass(loop, hooks);
        EXPECT_EQ(loop.lastTick, c.jumpsTo);
        const int passes = c.ahead + 3;
        for (int pass = 1; pass < passes; ++pass) frameLoopPass(loop, hooks);
        ASSERT_EQ(static_cast<int>(fake.frames.size()), c.passesToCatchUp);
        for (int i = 0; i < c.passesToCatchUp; ++i) EXPECT_EQ(fake.frames[i], i == c.passesToCatchUp - 1) << i;
        EXPECT_EQ(loop.lastTick, fake.now);
        // Once level, every further pass waits for the next tick; every pass pumps.
        EXPECT_EQ(fake.waits, passes - c.passesToCatchUp);
        EXPECT_EQ(fake.waitedFor, fake.now + 1);
        EXPECT_EQ(fake.pumps, passes);
    }
}

TEST(FrameLoop, ClockNotAheadWaitsForTheNextTickAndPumps) {
    FakeLoop fake;
    fake.now = 77;
    LoopHooks hooks = hooksFor(fake);
    FrameLoop loop;
    beginFrameLoop(loop, hooks);
    frameLoopPass(loop, hooks);
    EXPECT_TRUE(fake.frames.empty());
    EXPECT_EQ(fake.waits, 1);
    EXPECT_EQ(fake.waitedFor, 78);
    EXPECT_EQ(fake.pumps, 1);
    EXPECT_EQ(loop.lastTick, 77);
}

// A host that draws every third tick: the loop sleeps to it and runs the
// two ticks before it first, all three as rendered ticks. It never sleeps
// further than the catch-up limit, which would drop the ticks in between.
TEST(FrameLoop, SleepsToTheNextDrawnTickAndRendersTheTicksItSleptThrough) {
    struct Case {
        std::int64_t drawnAhead;  // the host's next drawn tick, from the next tick
        std::int64_t wakesAt;     // from the last simulated tick
    };
    const Case cases[] = {{0, 1}, {2, 3}, {19, 20}, {50, catchUpLimit}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawnAhead);
        FakeLoop fake;
        fake.now = 500;
        LoopHooks hooks = hooksFor(fake);
        static std::int64_t ahead;
        ahead = c.drawnAhead;
        hooks.nextDrawnTick = [](void*, std::int64_t tick) { return tick + ahead; };
        FrameLoop loop;
        beginFrameLoop(loop, hooks);
        frameLoopPass(loop, hooks);
        ASSERT_EQ(fake.waits, 1);
        ASSERT_EQ(fake.waitedFor, 500 + c.wakesAt);
        fake.now = fake.waitedFor;
        for (std::int64_t i = 0; i < c.wakesAt; ++i) frameLoopPass(loop, hooks);
        EXPECT_EQ(loop.lastTick, fake.now);
        EXPECT_EQ(fake.frames, std::vector<bool>(static_cast<std::size_t>(c.wakesAt), true));
        EXPECT_EQ(fake.waits, 1);
    }
    // Woken late, the ticks past the one slept to are behind the clock again.
    FakeLoop fake;
    fake.now = 500;
    LoopHooks hooks = hooksFor(fake);
    hooks.nextDrawnTick = [](void*, std::int64_t tick) { return tick + 1; };
    FrameLoop loop;
    beginFrameLoop(loop, hooks);
    frameLoopPass(loop, hooks);
    fake.now = 505;
    for (int i = 0; i < 5; ++i) frameLoopPass(loop, hooks);
    EXPECT_EQ(fake.frames, (std::vector<bool>{true, false, false, false, true}));
}

TEST(FrameClock, TicksAre120PerSecondAndSurviveBothWraps) {
    // Readings across the 2^32 ms wrap and across the point where ms * 120
    // overflows 32 bits: the tick count keeps rising at 120 per second.
    const std::uint32_t starts[] = {0xffffff00u, 35791000u, 0u};
    for (std::uint32_t start : starts) {
        SCOPED_TRACE(start);
        FrameClock clock;
        std::int64_t first = tickFromMilliseconds(clock, start);
        std::int64_t previous = first;
        for (std::uint32_t step = 1; step <= 2000; ++step) {
            std::int64_t tick = tickFromMilliseconds(clock, start + step);
            ASSERT_GE(tick, previous);
            previous = tick;
        }
        std::int64_t expected = (static_cast<std::int64_t>(start) + 2000) * 120 / 1000;
        EXPECT_EQ(previous, expected);
        EXPECT_EQ(previous - first, expected - static_cast<std::int64_t>(start) * 120 / 1000);
    }
}

TEST(FrameClock, LoopKeepsSimulatingAcrossTheMillisecondWrap) {
    struct Wrapping {
        FrameClock clock;
        std::uint32_t ms = 0xffffffffu - 500;
        int frames = 0;
    } w;
    LoopHooks hooks{
        &w,
        [](void* c) {
            auto* s = static_cast<Wrapping*>(c);
            return tickFromMilliseconds(s->clock, s->ms);
        },
        [](void* c, bool) { static_cast<Wrapping*>(c)->frames += 1; },
        [](void*, std::int64_t) {},
        [](void*) {},
    };
    FrameLoop loop;
    beginFrameLoop(loop, hooks);
    // One millisecond per pass for two seconds, the wrap in the middle.
    for (int pass = 0; pass < 2000; ++pass) {
        w.ms += 1;
        frameLoopPass(loop, hooks);
    }
    EXPECT_EQ(w.frames, 240);
}

TEST(FrameClock, WaitEndsExactlyWhenTheNextTickIsDue) {
    // Ticks fall on 8 or 9 ms boundaries (1000 / 120): sleeping the given
    // time reaches the tick, one millisecond less does not. Across the
    // 32-bit wrap as well.
    const std::uint32_t starts[] = {0u, 1u, 7u, 8u, 9u, 35791000u, 0xfffffff0u};
    for (std::uint32_t start : starts) {
        SCOPED_TRACE(start);
        FrameClock clock;
        std::int64_t tick = tickFromMilliseconds(clock, start);
        std::int64_t wait = millisecondsUntil(clock, tick + 1);
        EXPECT_GE(wait, 1);
        EXPECT_LE(wait, 9);
        EXPECT_EQ(millisecondsUntil(clock, tick), 0);
        FrameClock early = clock;
        EXPECT_EQ(tickFromMilliseconds(early, start + static_cast<std::uint32_t>(wait) - 1), tick);
        EXPECT_EQ(tickFromMilliseconds(clock, start + static_cast<std::uint32_t>(wait)), tick + 1);
    }
}
