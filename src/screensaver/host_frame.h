#pragma once
// How a host mode shows each rendered tick: the back buffer follows the
// window's size where the window may change it, the optional frame-rate
// overlay goes on top, and the frame is presented.

#include <cstdint>
#include <string>

struct HostFrameOptions {
    bool followWindowSize = false;  // desktop and foreign windows
    bool fps = false;               // --fps
    int refreshRate = 60;           // of the display the frames go to
};

// Whether a rendered tick is drawn: a display shows at most `refreshRate`
// frames a second, and a frame drawn sooner than the next refresh after the
// last one would never be seen. The millisecond clock puts ticks 8 or 9 ms
// apart, so one millisecond of slack keeps a 60 Hz display at every second
// tick.
bool frameDue(std::uint32_t msSinceLastFrame, int refreshRate);

// The tick calls of the game thread in a host mode: liveTickSteps with
// this frame presentation in place of renderFrame.
struct TickSteps;
const TickSteps* hostTickSteps(const HostFrameOptions& options);

// A line of text shown in the frame's lower left corner from the next
// frame on, for the rest of the run (empty: none). Call before the game
// thread starts or on it.
void setHostNotice(const std::string& text);
