// The end of a run asked for from another thread (the signal watcher's)
// while the pump's thread begins its rule: the pump sees it, and the two
// threads share nothing unsynchronised (the ThreadSanitizer stage runs this).
#include <gtest/gtest.h>

#include <thread>

#include "platform/events.h"

TEST(EventPump, AnEndAskedForWhileTheRuleBeginsReachesThePump) {
    std::thread watcher([] { requestEventLoopEnd(); });
    beginEventRule(EndRule::HostOnly);
    watcher.join();
    EXPECT_TRUE(pumpEvents(0));
}
