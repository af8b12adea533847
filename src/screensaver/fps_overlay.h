#pragma once
// The --fps overlay: frames drawn per second, in small plain text in the
// top-left corner, drawn over the finished frame (apart from the saver's
// own texts, which float in the scene).
#include <cstdint>

// Counts a drawn frame at `nowMs` and draws the figure of the last whole
// second onto the back buffer. Call on the thread that owns the device,
// after the frame is drawn and before it is presented.
void drawFpsOverlay(std::uint32_t nowMs);

// The figure shown: frames counted over the elapsed milliseconds.
struct FpsCounter {
    bool started = false;
    std::uint32_t windowStartMs = 0;
    int frames = 0;
    double shown = 0;  // frames per second of the last completed window
    bool haveFigure = false;
};

// Counts a frame; every second (or more) the figure is renewed.
void countFrame(FpsCounter& counter, std::uint32_t nowMs);
