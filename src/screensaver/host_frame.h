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
    // The tick being rendered and what shows a frame: the game thread's
    // tick and the real drawing unless a test sets its own.
    std::int64_t (*tick)() = nullptr;
    void (*showFrame)() = nullptr;
};

// Ticks from one drawn frame to the next at `rate` frames a second: a
// display shows at most `rate` frames a second, and a frame drawn sooner
// than the next refresh after the last one would never be seen. Ticks come
// 8 or 9 ms apart, so one millisecond of slack keeps a 60 Hz display at
// every second tick. A rate of 0 or less draws every tick.
int ticksPerFrame(int rate);

// The frames a second to draw at most: the display's rate, or the limit
// when one is set below it (0 and negative limits leave the display's).
int drawingRate(int refreshRate, int maxFps);

// The drawn frames of one run: the first rendered tick is always drawn,
// later ones ticksPerFrame(rate) ticks after the last drawn one or later.
struct FramePacer {
    int rate = 0;  // frames a second at most; 0 draws every rendered tick
    bool drewAFrame = false;
    std::int64_t lastFrameTick = 0;
};

// Whether the rendered tick `tick` is drawn; remembers it when it is.
bool takeFrame(FramePacer& pacer, std::int64_t tick);
// The first tick at or after `tick` that takeFrame would draw.
std::int64_t nextFrameTick(const FramePacer& pacer, std::int64_t tick);

// The tick calls of the game thread in a host mode: liveTickSteps with
// this frame presentation in place of renderFrame, and the loop told which
// ticks it draws, so it wakes once a frame.
struct TickSteps;
const TickSteps* hostTickSteps(const HostFrameOptions& options);

// A line of text shown in the frame's lower left corner from the next
// frame on, for the rest of the run (empty: none). Call before the game
// thread starts or on it.
void setHostNotice(const std::string& text);
