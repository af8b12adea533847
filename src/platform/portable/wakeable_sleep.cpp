#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/clock.h"

namespace {

// A latch rather than a pulse: a wake-up that arrives just before the
// sleeper starts waiting must not be lost, or the run's end would wait for
// the whole sleep.
struct Sleepers {
    std::mutex mutex;
    std::condition_variable changed;
    bool woken = false;
};

Sleepers sleepers;

}  // namespace

void sleepUnlessWoken(std::int64_t ms) {
    if (ms <= 0) return;
    // steady_clock is the monotonic clock millisecondClock reads.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::unique_lock<std::mutex> lock(sleepers.mutex);
    sleepers.changed.wait_until(lock, deadline, [] { return sleepers.woken; });
}

void wakeSleepers() {
    {
        std::lock_guard<std::mutex> lock(sleepers.mutex);
        sleepers.woken = true;
    }
    sleepers.changed.notify_all();
}

bool sleepersWoken() {
    std::lock_guard<std::mutex> lock(sleepers.mutex);
    return sleepers.woken;
}

void rearmSleepers() {
    std::lock_guard<std::mutex> lock(sleepers.mutex);
    sleepers.woken = false;
}
