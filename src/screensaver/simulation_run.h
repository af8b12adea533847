#pragma once
// The whole game flow without drawing or sound, one JSON line per bout and
// a summary line: the --simulate tool's run, and the web page's simulate().
#include <cstdint>
#include <cstdio>

// Seeds the session from `seedClock` as the start-up does and runs `ticks`
// ticks, writing to `out`, and tells `progress` (when given) after each
// tick how many are done. 1 when a body became NaN (the run stops there),
// else 0.
int runSimulation(FILE* out, std::uint32_t seedClock, long long ticks,
                  void (*progress)(long long done) = nullptr);
