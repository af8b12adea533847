/*
 * Gives the program a wrapping monotonic millisecond counter, sleeping and yielding, and threads
 * with a chosen stack size and rounding mode. startThread packs its arguments into a heap block,
 * which the trampoline copies and frees on the new thread before it calls the entry. A thread
 * started with a handle has to be joined through it; without one it is detached.
 */
#include "platform/clock.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <cfenv>
#include <new>

std::uint32_t millisecondClock() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    // The cut to 32 bits wraps to 0 after 2^32 ms, about 49.7 days, so compare times by unsigned
    // difference.
    return static_cast<std::uint32_t>(ms);
}

void sleepMilliseconds(int ms) {
    if (ms <= 0) {
        sched_yield();
        return;
    }
    timespec pause{ms / 1000, (ms % 1000) * 1000000L};
    // A signal ends nanosleep early and leaves the unslept rest in pause, so the loop sleeps just
    // that remainder.
    while (nanosleep(&pause, &pause) != 0) {
    }
}

void yieldThread() { sched_yield(); }

namespace {

struct ThreadStart {
    void (*entry)(void*);
    void* argument;
    bool roundDownward;
};

void* threadTrampoline(void* raw) {
    ThreadStart start = *static_cast<ThreadStart*>(raw);
    delete static_cast<ThreadStart*>(raw);
    // The rounding mode belongs to a thread, so it has to be set here, not by the starter.
    if (start.roundDownward) std::fesetround(FE_DOWNWARD);
    start.entry(start.argument);
    return nullptr;
}

}  // namespace

bool startThread(void (*entry)(void*), void* argument, std::size_t stackBytes, bool roundDownward,
                 ThreadHandle* handle) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    bool ok = pthread_attr_setstacksize(&attributes, stackBytes) == 0;
    ThreadStart* start = new (std::nothrow) ThreadStart{entry, argument, roundDownward};
    pthread_t thread;
    ok = ok && start && pthread_create(&thread, &attributes, threadTrampoline, start) == 0;
    pthread_attr_destroy(&attributes);
    if (!ok) {
        // The new thread frees this block only if it was created; otherwise it is still ours.
        delete start;
        return false;
    }
    if (handle) {
        handle->id = static_cast<std::uint64_t>(thread);
        handle->valid = true;
    } else {
        pthread_detach(thread);
    }
    return true;
}

void joinThread(ThreadHandle& handle) {
    if (!handle.valid) return;
    pthread_join(static_cast<pthread_t>(handle.id), nullptr);
    handle.valid = false;
}

std::size_t currentThreadStackSize() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
    std::size_t size = 0;
    pthread_attr_getstacksize(&attributes, &size);
    pthread_attr_destroy(&attributes);
    return size;
}
