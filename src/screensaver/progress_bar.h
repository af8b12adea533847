#pragma once
// The progress line of the long headless tools: percent, a bar, the time
// taken and the time left, redrawn in place on standard error, and only
// when that is a terminal, so files and pipes get nothing of it.
#include <cstdint>
#include <string>

struct ProgressBar {
    bool shown = false;
    std::int64_t total = 0;
    std::int64_t done = 0;
    std::uint32_t startMs = 0;
    std::uint32_t lastDrawMs = 0;
    int columns = 80;
    std::size_t lastLength = 0;
};

// A bar for `total` units of work, drawn at once when standard error is a
// terminal; with `total` 0 or less nothing is shown.
void beginProgress(ProgressBar& bar, std::int64_t total);
// `done` units are finished; redrawn at most ten times a second.
void advanceProgress(ProgressBar& bar, std::int64_t done);
// The last state and a line break, so what follows starts on its own line.
// Safe to call more than once, and when nothing was shown.
void endProgress(ProgressBar& bar);

// The line itself, at most `columns` - 1 characters (the last column would
// make some terminals wrap): " 45% [#####.....]  0:12 elapsed  0:15 left".
// Nothing is known of the time left before any work is done.
std::string progressLine(std::int64_t done, std::int64_t total, std::int64_t elapsedMs, int columns);
