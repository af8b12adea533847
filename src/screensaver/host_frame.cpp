#include "screensaver/host_frame.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/window.h"
#include "render/device.h"
#include "render/render_frame.h"
#include "screensaver/corner_text.h"
#include "screensaver/fps_overlay.h"
#include "screensaver/frame_dump.h"
#include "screensaver/screenshot_key.h"
#include "shell/bout_frame.h"
#include "shell/run_frame.h"
#include "shell/startup.h"

namespace {

HostFrameOptions frameOptions;
TickSteps steps;
FramePacer pacer;
FrameDump frameDump;
std::string notice;
constexpr std::uint32_t noticeColour = 0xFFFFD080u;
constexpr int noticeLines = 3;
// The frame-rate figure ("120.0 fps") with its backdrop and a gap.
constexpr int fpsColumns = 13;

// A host resizes its window whenever it likes; the next frame is drawn at
// the new size, so the picture always fills the window undistorted.
void followWindow() {
    int width = 0, height = 0;
    windowSize(&width, &height);
    if (width > 0 && height > 0 && (width != deviceWidth || height != deviceHeight)) resizeDevice(width, height);
}

void drawAndPresent() {
    if (frameOptions.followWindowSize) followWindow();
    drawFrame(currentFrameLighting());
    captureScreenshot();  // the show alone, before the corner texts
    if (!notice.empty()) drawCornerText(notice.c_str(), Corner::BottomLeft, noticeLines, noticeColour);
    if (frameOptions.fps) drawFpsOverlay(millisecondClock());
    drawScreenshotNotice(millisecondClock(), frameOptions.fps ? fpsColumns : 0);
    if (!dumpFrameIfDue(frameDump, millisecondClock()) && !frameDump.path.empty()) {
        std::fprintf(stderr, "kelvanto: cannot write %s\n", frameDump.path.c_str());
        frameDump.path.clear();  // said once; the show goes on
    }
    presentFrame();
    wakeEventPump();  // the input that came with this frame is looked at now
}

void presentHostFrame() {
    if (!takeFrame(pacer, frameOptions.tick())) return;
    frameOptions.showFrame();
}

std::int64_t nextDrawnTick(std::int64_t tick) { return nextFrameTick(pacer, tick); }

}  // namespace

const TickSteps* hostTickSteps(const HostFrameOptions& options) {
    frameOptions = options;
    if (!frameOptions.tick) frameOptions.tick = gameThreadTick;
    if (!frameOptions.showFrame) frameOptions.showFrame = drawAndPresent;
    pacer = FramePacer{};
    frameDump = FrameDump{};
    frameDump.path = options.dumpFile;
    pacer.rate = drawingRate(options.refreshRate, options.maxFps);
    steps = liveTickSteps;
    steps.renderFrame = presentHostFrame;
    steps.nextDrawnTick = nextDrawnTick;
    return &steps;
}

void setHostNotice(const std::string& text) { notice = text; }
