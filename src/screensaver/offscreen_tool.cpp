/*
 * Runs the show's start-up and its ticks against an offscreen window. startOffscreenTool opens the
 * window, loads the settings with the tool's overrides and starts up from them; runToolTick is for
 * use once that has succeeded. Each tick sets a shared flag that the render step reads.
 */
#include "screensaver/offscreen_tool.h"

#include <cstdio>

#include "physics/world.h"
#include "platform/window.h"
#include "render/camera.h"
#include "render/render_frame.h"
#include "render/text_queue.h"
#include "settings/run_settings.h"
#include "shell/bout.h"
#include "shell/bout_frame.h"
#include "shell/bout_step.h"
#include "shell/overlay.h"
#include "shell/run_frame.h"
#include "shell/startup.h"

namespace {

bool drawThisTick = false;

void renderIfDrawn() {
    if (drawThisTick) renderFrame();
}

// Filled by position, so the order must follow the members of TickSteps.
const TickSteps toolTickSteps = {
    updateCamera, clearTextQueue, stepBout, queueOverlayTexts, startNextBout, renderIfDrawn, wrestlerStillFrames,
};

}  // namespace

void runToolTick(bool draw) {
    drawThisTick = draw;
    runFrameWith(toolTickSteps, true);
}

bool startOffscreenTool(const Options& options) {
    WindowRequest request;
    request.kind = WindowKind::Offscreen;
    request.width = options.width;
    request.height = options.height;
    const char* error = nullptr;
    if (!openWindow(request, &error)) {
        std::fprintf(stderr, "kelvanto: %s\n", error ? error : "cannot open an offscreen context");
        return false;
    }
    RunOverrides overrides;
    overrides.detail = options.detail;
    overrides.width = options.width;
    overrides.height = options.height;
    // 0 silences the run whatever the stored setting says, where -1 would keep it.
    overrides.sound = 0;
    loadSettingsForRun(overrides);
    StartupOptions startup = appliedStartupOptions();
    startup.seedGiven = options.seedGiven;
    startup.seedClock = options.seed;
    StartupResult started = runStartup(startup);
    if (started != StartupResult::Ok) {
        std::fprintf(stderr, "kelvanto: %s\n", startupFailureText(started));
        // The window is open by now, so this failure has to close it again.
        closeWindow();
        return false;
    }
    return true;
}
