#pragma once
// The page's choices for this run, from its URL (?detail=N&sound=0|1&seed=N,
// fps=N to draw at most N frames a second, and still=T to hold the bout's
// tick T as a still picture); what is not given keeps the stored settings,
// the clock's seed and the display's frame rate.
#include <cstdint>

struct PageOptions {
    int detail = -1;  // 0..3, -1: stored
    int sound = -1;   // 0 or 1, -1: stored
    bool seedGiven = false;
    std::uint32_t seed = 0;
    int still = -1;  // the tick to hold, -1: the running show
    bool stillRefused = false;  // ?still= named no tick of one bout: the running show, with a word
    int maxFps = 0;  // frames drawn a second at most, 0: every animation frame
};

PageOptions readPageOptions();
