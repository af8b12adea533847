#include "platform/clock.h"

#include <windows.h>
#include <mmsystem.h>
#include <process.h>

#include <cfenv>
#include <new>

std::uint32_t millisecondClock() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        // Sleep and the tick count otherwise run in 15.6 ms steps.
        timeBeginPeriod(1);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    std::uint64_t ticks = static_cast<std::uint64_t>(now.QuadPart), f = static_cast<std::uint64_t>(frequency.QuadPart);
    std::uint64_t ms = ticks / f * 1000u + ticks % f * 1000u / f;
    return static_cast<std::uint32_t>(ms);
}

void sleepMilliseconds(int ms) {
    millisecondClock();  // the timer resolution is set before the first sleep
    Sleep(ms > 0 ? static_cast<DWORD>(ms) : 0);
}

void yieldThread() { Sleep(0); }

namespace {

struct ThreadStart {
    void (*entry)(void*);
    void* argument;
    bool roundDownward;
};

unsigned __stdcall threadTrampoline(void* raw) {
    ThreadStart start = *static_cast<ThreadStart*>(raw);
    delete static_cast<ThreadStart*>(raw);
    // A new Windows thread starts rounding to nearest whatever its creator
    // uses; fesetround sets both the SSE and the x87 control words.
    if (start.roundDownward) std::fesetround(FE_DOWNWARD);
    start.entry(start.argument);
    return 0;
}

}  // namespace

bool startThread(void (*entry)(void*), void* argument, std::size_t stackBytes, bool roundDownward,
                 ThreadHandle* handle) {
    ThreadStart* start = new (std::nothrow) ThreadStart{entry, argument, roundDownward};
    if (!start) return false;
    // As a reservation the size is the whole stack, not its first commit.
    uintptr_t thread = _beginthreadex(nullptr, static_cast<unsigned>(stackBytes), threadTrampoline, start,
                                      STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (thread == 0) {
        delete start;
        return false;
    }
    if (handle) {
        handle->id = static_cast<std::uint64_t>(thread);
        handle->valid = true;
    } else {
        CloseHandle(reinterpret_cast<HANDLE>(thread));
    }
    return true;
}

void joinThread(ThreadHandle& handle) {
    if (!handle.valid) return;
    HANDLE thread = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(handle.id));
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    handle.valid = false;
}

std::size_t currentThreadStackSize() {
    // The whole reserved region, not the part committed so far.
    ULONG_PTR low = 0, high = 0;
    GetCurrentThreadStackLimits(&low, &high);
    return static_cast<std::size_t>(high - low);
}
