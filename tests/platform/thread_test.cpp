#include <gtest/gtest.h>

#include <cfenv>

#include "platform/clock.h"
#include "shell/startup.h"

namespace {

struct Seen {
    std::size_t stack = 0;
    int rounding = -1;
    double tenth = 0;  // 1/10 as the thread's arithmetic rounds it
};

void record(void* raw) {
    auto* seen = static_cast<Seen*>(raw);
    seen->stack = currentThreadStackSize();
    seen->rounding = std::fegetround();
    // The reported mode is not enough: the unit doing the arithmetic must
    // round that way too.
    volatile double one = 1, ten = 10;
    seen->tenth = one / ten;
}

}  // namespace

TEST(Thread, GameThreadGetsItsStackAndRoundingMode) {
    struct Case {
        bool roundDownward;
        int rounding;
    };
    for (Case c : {Case{true, FE_DOWNWARD}, Case{false, FE_TONEAREST}}) {
        Seen seen;
        ThreadHandle handle;
        ASSERT_TRUE(startThread(record, &seen, gameThreadStackBytes, c.roundDownward, &handle));
        joinThread(handle);
        EXPECT_EQ(seen.stack, gameThreadStackBytes);
        EXPECT_EQ(seen.rounding, c.rounding);
        // 1/10 lies between two doubles, nearer the upper one.
        EXPECT_EQ(seen.tenth, c.roundDownward ? 0x1.9999999999999p-4 : 0x1.999999999999ap-4)
            << std::hexfloat << seen.tenth;
    }
}

TEST(Clock, MillisecondsAdvance) {
    std::uint32_t before = millisecondClock();
    sleepMilliseconds(20);
    std::uint32_t elapsed = millisecondClock() - before;
    EXPECT_GE(elapsed, 19u);
    EXPECT_LT(elapsed, 5000u);
}

namespace {

void wakeAfterAMoment(void*) {
    sleepMilliseconds(50);
    wakeSleepers();
}

}  // namespace

TEST(Clock, SleepRunsItsTimeAndAWakeUpEndsItEarly) {
    rearmSleepers();
    std::uint32_t before = millisecondClock();
    sleepUnlessWoken(30);
    std::uint32_t elapsed = millisecondClock() - before;
    EXPECT_GE(elapsed, 30u);

    // A minute's sleep, woken after 50 ms from another thread.
    ThreadHandle waker;
    ASSERT_TRUE(startThread(wakeAfterAMoment, nullptr, 1 << 20, false, &waker));
    before = millisecondClock();
    sleepUnlessWoken(60000);
    elapsed = millisecondClock() - before;
    joinThread(waker);
    EXPECT_LT(elapsed, 30000u);

    // The wake-up is kept: a sleep started after it returns at once, until rearmed.
    before = millisecondClock();
    sleepUnlessWoken(60000);
    EXPECT_LT(millisecondClock() - before, 30000u);
    rearmSleepers();
    before = millisecondClock();
    sleepUnlessWoken(20);
    EXPECT_GE(millisecondClock() - before, 20u);
}
