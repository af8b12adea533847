#pragma once
// The page's choices for this run, from its URL (?detail=N&sound=0|1&seed=N);
// what is not given keeps the stored settings and the clock's seed.
#include <cstdint>

struct PageOptions {
    int detail = -1;  // 0..3, -1: stored
    int sound = -1;   // 0 or 1, -1: stored
    bool seedGiven = false;
    std::uint32_t seed = 0;
};

PageOptions readPageOptions();
