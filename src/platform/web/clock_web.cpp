#include "platform/clock.h"

#include <emscripten.h>

// performance.now(): monotonic, and wrapped to 32 bits like the others.
std::uint32_t millisecondClock() {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(emscripten_get_now()));
}

// The page's one thread must never block: the browser would freeze.
void sleepMilliseconds(int) {}
void yieldThread() {}

bool startThread(void (*)(void*), void*, std::size_t, bool, ThreadHandle*) { return false; }
void joinThread(ThreadHandle& handle) { handle.valid = false; }
std::size_t currentThreadStackSize() { return 0; }
