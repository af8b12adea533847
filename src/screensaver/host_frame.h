#pragma once
// How a host mode shows each rendered tick: the back buffer follows the
// window's size where the window may change it, the optional frame-rate
// overlay goes on top, and the frame is presented. Every tick is simulated
// and every tick that catches up with the clock stays a rendered tick for
// the game; only the drawing and presenting of some are left out, to keep
// to the display's rate or a lower limit.

#include <cstdint>
#include <string>

struct HostFrameOptions {
    bool followWindowSize = false;  // desktop and foreign windows
    bool fps = false;               // --fps
    int refreshRate = 60;           // of the display the frames go to
    int maxFps = 0;                 // --max-fps: 0 draws at the display's rate
    std::string dumpFile;           // --dump-frame: where the drawn picture goes, empty for nowhere
    // Where the frame times come from and what shows a frame: the
    // millisecond clock and the real drawing unless a test sets its own.
    std::uint32_t (*clock)() = nullptr;
    void (*showFrame)() = nullptr;
};

// Whether a rendered tick is drawn: a display shows at most `refreshRate`
// frames a second, and a frame drawn sooner than the next refresh after the
// last one would never be seen. The millisecond clock puts ticks 8 or 9 ms
// apart, so one millisecond of slack keeps a 60 Hz display at every second
// tick.
bool frameDue(std::uint32_t msSinceLastFrame, int refreshRate);

// The frames a second to draw at most: the display's rate, or the limit
// when one is set below it (0 and negative limits leave the display's).
int drawingRate(int refreshRate, int maxFps);

// The drawn frames of one run: the first rendered tick is always drawn,
// later ones when frameDue says so.
struct FramePacer {
    int rate = 0;  // frames a second at most; 0 draws every rendered tick
    bool drewAFrame = false;
    std::uint32_t lastFrameMs = 0;
};

// Whether the rendered tick at `nowMs` is drawn; remembers it when it is.
bool takeFrame(FramePacer& pacer, std::uint32_t nowMs);

// The tick calls of the game thread in a host mode: liveTickSteps with
// this frame presentation in place of renderFrame.
struct TickSteps;
const TickSteps* hostTickSteps(const HostFrameOptions& options);
