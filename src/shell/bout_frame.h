#pragma once
// The frame of the running bout: drawn with this run's lights and shadows
// and the fade-in of the bout clock, then presented.
#include "render/render_frame.h"

// The lights and shadows of this run (from the detail level the start-up
// was given).
struct FrameDetail {
    int lightCount = 4;  // 1, 2, 4 or 12
    bool shadowsEnabled = true;
};
extern FrameDetail frameDetail;

// frameDetail with the fade of the current bout tick.
FrameLighting currentFrameLighting();

// drawFrame with currentFrameLighting, then presents it.
void renderFrame();
