/*
 * Builds the frame's lighting from frameDetail and the bout clock, then draws and presents it.
 */
#include "shell/bout_frame.h"

#include "platform/render_device.h"
#include "render/lights.h"
#include "shell/game_state.h"

FrameDetail frameDetail;

FrameLighting currentFrameLighting() {
    int lights = frameDetail.lightCount;
    // Any other count, such as 3, becomes 1 before it reaches drawFrame.
    if (lights != 1 && lights != 2 && lights != 4 && lights != 12) lights = 1;
    return FrameLighting{lights, frameDetail.shadowsEnabled, fadeColourAt(boutFrames)};
}

void renderFrame() {
    drawFrame(currentFrameLighting());
    presentFrame();
}
