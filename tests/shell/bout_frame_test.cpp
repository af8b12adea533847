#include <gtest/gtest.h>

#include "render/lights.h"
#include "shell/bout_frame.h"
#include "shell/game_state.h"

// A frame takes its lights and shadows from the run's detail and its fade
// from the bout clock at the moment it is drawn.
TEST(BoutFrame, LightsFromTheRunAndTheFadeFromTheBoutClock) {
    struct Case {
        int lights;
        bool shadows;
        int frames;
    } cases[] = {{1, false, 0}, {12, true, 16}, {4, true, 500}};
    for (const Case& c : cases) {
        frameDetail = FrameDetail{c.lights, c.shadows};
        boutFrames = c.frames;
        FrameLighting l = currentFrameLighting();
        EXPECT_EQ(l.lightCount, c.lights) << c.lights;
        EXPECT_EQ(l.shadowsEnabled, c.shadows) << c.lights;
        EXPECT_EQ(l.fadeColour, fadeColourAt(c.frames)) << c.frames;
    }
    frameDetail = FrameDetail{7, true};
    EXPECT_EQ(currentFrameLighting().lightCount, 1) << "a count without a light table falls back to one light";
    frameDetail = FrameDetail{};
}
