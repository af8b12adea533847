#include <cstdio>
#include <vector>

#include "platform/image_file.h"
#include "platform/window.h"
#include "render/device.h"
#include "render/render_frame.h"
#include "screensaver/offscreen_tool.h"
#include "screensaver/tools.h"
#include "shell/bout_frame.h"
#include "shell/startup.h"

namespace {

constexpr int defaultScreenshotTicks = 600;

}  // namespace

// Start-up on an offscreen context of the requested size, N ticks of the
// game with only the last one drawn, then the frame as a PNG.
int runScreenshotTool(const Options& options) {
    if (!startOffscreenTool(options)) return 1;
    std::int64_t ticks = options.ticksGiven ? options.ticks : defaultScreenshotTicks;
    for (std::int64_t tick = 1; tick <= ticks; ++tick) runToolTick(tick == ticks);
    // With no ticks the frame shows the state right after start-up.
    if (ticks == 0) renderFrame();
    std::vector<std::uint32_t> pixels(static_cast<size_t>(deviceWidth) * deviceHeight);
    if (!readFrame(pixels.data()) || !writePng(options.path, pixels.data(), deviceWidth, deviceHeight, false)) {
        std::fprintf(stderr, "kelvanto: cannot write %s\n", options.path.c_str());
        closeWindow();
        return 1;
    }
    closeWindow();
    return 0;
}
