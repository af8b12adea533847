#include "screensaver/host_frame.h"

#include "platform/clock.h"
#include "platform/window.h"
#include "render/device.h"
#include "render/render_frame.h"
#include "screensaver/corner_text.h"
#include "screensaver/fps_overlay.h"
#include "shell/run_frame.h"

namespace {

HostFrameOptions frameOptions;
TickSteps steps;
bool drewAFrame = false;
std::string notice;
constexpr std::uint32_t noticeColour = 0xFFFFD080u;
constexpr int noticeLines = 3;
std::uint32_t lastFrameMs = 0;

// A host resizes its window whenever it likes; the next frame is drawn at
// the new size, so the picture always fills the window undistorted.
void followWindow() {
    int width = 0, height = 0;
    windowSize(&width, &height);
    if (width > 0 && height > 0 && (width != deviceWidth || height != deviceHeight)) resizeDevice(width, height);
}

void presentHostFrame() {
    std::uint32_t now = millisecondClock();
    if (drewAFrame && !frameDue(now - lastFrameMs, frameOptions.refreshRate)) return;
    drewAFrame = true;
    lastFrameMs = now;
    if (frameOptions.followWindowSize) followWindow();
    drawFrame(currentFrameLighting());
    if (!notice.empty()) drawCornerText(notice.c_str(), Corner::BottomLeft, noticeLines, noticeColour);
    if (frameOptions.fps) drawFpsOverlay(now);
    presentFrame();
}

}  // namespace

const TickSteps* hostTickSteps(const HostFrameOptions& options) {
    frameOptions = options;
    steps = liveTickSteps;
    steps.renderFrame = presentHostFrame;
    return &steps;
}

void setHostNotice(const std::string& text) { notice = text; }
