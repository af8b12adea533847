#pragma once
// How a host mode shows each rendered tick: the back buffer follows the
// window's size where the window may change it, the optional frame-rate
// overlay goes on top, and the frame is presented.

struct HostFrameOptions {
    bool followWindowSize = false;  // desktop and foreign windows
    bool fps = false;               // --fps
};

// The tick calls of the game thread in a host mode: liveTickSteps with
// this frame presentation in place of renderFrame.
struct TickSteps;
const TickSteps* hostTickSteps(const HostFrameOptions& options);
