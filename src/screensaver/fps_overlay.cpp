/*
 * Measures the rate of drawn frames over windows of at least a second and draws the latest figure,
 * or a dash until the first window is complete.
 */
#include "screensaver/fps_overlay.h"

#include <cstdio>

#include "screensaver/corner_text.h"

namespace {

constexpr std::uint32_t textColour = 0xFFFFFF60u;

FpsCounter counter;

}  // namespace

void countFrame(FpsCounter& c, std::uint32_t nowMs) {
    // The first frame only opens the window, so frames counts intervals.
    if (!c.started) {
        c.started = true;
        c.windowStartMs = nowMs;
        c.frames = 0;
        return;
    }
    c.frames += 1;
    std::uint32_t elapsed = nowMs - c.windowStartMs;
    if (elapsed < 1000) return;
    // 61 frames in 1016 ms show as 60.0.
    c.shown = c.frames * 1000.0 / elapsed;
    c.haveFigure = true;
    c.frames = 0;
    c.windowStartMs = nowMs;
}

void drawFpsOverlay(std::uint32_t nowMs) {
    countFrame(counter, nowMs);
    char text[32];
    if (counter.haveFigure) std::snprintf(text, sizeof text, "%.1f fps", counter.shown);
    else std::snprintf(text, sizeof text, "- fps");
    drawCornerText(text, Corner::TopLeft, 1, textColour);
}
