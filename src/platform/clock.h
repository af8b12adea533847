#pragma once
// Time and threads.
#include <cstddef>
#include <cstdint>

// Milliseconds from a monotonic clock; wraps after 2^32 ms like the
// system tick counts screen savers were written against.
std::uint32_t millisecondClock();
void sleepMilliseconds(int ms);
// Gives the rest of the time slice to other threads (a zero sleep).
void yieldThread();

// Sleeps `ms` milliseconds on the monotonic clock unless wakeSleepers() is
// called meanwhile (from any thread); once woken, every later call returns
// at once until rearmSleepers().
void sleepUnlessWoken(std::int64_t ms);
void wakeSleepers();
void rearmSleepers();
// Whether wakeSleepers() has been called since the last rearm: the run is
// ending, and whatever waits on the user (a message box) gives up too.
bool sleepersWoken();

struct ThreadHandle {
    std::uint64_t id = 0;
    bool valid = false;
};

// Starts `entry(argument)` on a new thread with exactly `stackBytes` of
// stack; with `roundDownward` the thread's rounding mode is toward minus
// infinity before `entry` runs. False when the thread cannot be made, and
// always on a platform without threads (the web).
bool startThread(void (*entry)(void*), void* argument, std::size_t stackBytes, bool roundDownward,
                 ThreadHandle* handle);
void joinThread(ThreadHandle& handle);
// The stack size the calling thread was created with (0 when unknown).
std::size_t currentThreadStackSize();
