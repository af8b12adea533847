#pragma once
// KV_ASSERT(condition): a check of something the code itself guarantees (a
// count within its array, an index it computed), never of input. Input gets
// its own clear error or fallback. The checks run where KELVANTO_ASSERTS is
// defined (the sanitizer and debug builds) and stop the program there with
// the place and the condition; in other builds they compile to nothing and
// do not evaluate the condition.
#include <cstdio>
#include <cstdlib>

#ifdef KELVANTO_ASSERTS
[[noreturn]] inline void kvAssertFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
    std::abort();
}
#define KV_ASSERT(condition) \
    do {                     \
        if (!(condition)) kvAssertFailed(#condition, __FILE__, __LINE__); \
    } while (0)
#else
#define KV_ASSERT(condition) \
    do {                     \
        (void)sizeof(!(condition)); \
    } while (0)
#endif
