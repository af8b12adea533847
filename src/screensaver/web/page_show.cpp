#include "screensaver/web/page_show.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "audio/mixer.h"
#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "render/device.h"
#include "render/material_textures.h"
#include "render/render_frame.h"
#include "screensaver/host_frame.h"
#include "screensaver/web/page_options.h"
#include "settings/run_settings.h"
#include "shell/bout.h"
#include "shell/bout_frame.h"
#include "shell/frame_clock.h"
#include "shell/frame_loop.h"
#include "shell/game_state.h"
#include "shell/run_frame.h"
#include "shell/startup.h"
#include "texgen/texture_generator.h"
#include "texgen/texture_operations.h"

namespace {

// Texture programs run until this much of a frame is used (at least one
// program a frame), so the progress bar moves and the page stays alive.
constexpr double generationBudgetMs = 30.0;
// A still's ticks likewise, so the browser gets its frame back well within
// 100 ms however far the still lies.
constexpr double stillBudgetMs = 50.0;

// Generating the textures, simulating up to a still, showing the still, or
// the running show.
enum class Stage { Generating, Simulating, Held, Running };

struct PageShow {
    Stage stage = Stage::Generating;
    TextureGenerator* generator = nullptr;
    std::uint32_t** images = nullptr;
    int nextProgram = 0;
    FrameLoop loop;
    bool yielded = false, rendered = false;
    TickSteps steps;   // liveTickSteps, drawing no more often than ?fps= allows
    FramePacer pacer;
    int stillTick = 0;
    int stillDone = 0;  // ticks simulated toward the still
    bool started = false;  // the page has been told the show started
    int drawnFrames = 0;
};

PageShow show;

EM_JS(void, reportProgress, (int done, int total), {
    if (Module.onProgress) Module.onProgress(done, total);
});

EM_JS(void, reportShowStarted, (), {
    if (Module.onShowStarted) Module.onShowStarted();
});

EM_JS(void, reportNotice, (const char* text), {
    if (Module.onMessageBox) Module.onMessageBox(UTF8ToString(text));
});

EM_JS(void, reportFailure, (const char* text), {
    const message = UTF8ToString(text);
    if (Module.onFailure) Module.onFailure(message);
    else console.error(message);
});

std::int64_t pageTick(void*) { return currentTick(); }
// A rendered tick whose frame is left out is still a rendered tick for the
// game; the canvas keeps showing the last frame drawn.
void pageRenderFrame() {
    if (!takeFrame(show.pacer, show.loop.lastTick)) return;
    renderFrame();
    ++show.drawnFrames;
}
void pageRunFrame(void*, bool render) {
    runFrameWith(show.steps, render);
    if (render) show.rendered = true;
}
void pageWait(void*, std::int64_t) { show.yielded = true; }
void pagePump(void*) {}
const LoopHooks pageHooks{nullptr, pageTick, pageRunFrame, pageWait, pagePump};

// One program at a time on one generator: the same images the start-up
// would make in one go.
bool generateSomeTextures() {
    if (show.generator == nullptr) {
        buildToneTable();
        show.generator = createTextureGenerator();
        show.images = allocateTextureImages(textureImageCount);
        if (show.generator == nullptr || show.images == nullptr) return false;
    }
    double start = emscripten_get_now();
    do runTextureProgram(*show.generator, textureProgramTable[show.nextProgram], show.images[show.nextProgram]);
    while (++show.nextProgram < textureImageCount && emscripten_get_now() - start < generationBudgetMs);
    reportProgress(show.nextProgram, textureImageCount);
    return true;
}

void tellStarted() {
    if (show.started) return;
    show.started = true;
    reportShowStarted();
}

// As --screenshot does: every tick simulated, only the last one rendered,
// whatever the page's frame rate; spread over animation frames, with the
// progress shown.
void holdStill(int ticks) {
    show.stillTick = ticks;
    show.stillDone = 0;
    show.stage = Stage::Simulating;
}

void simulateTowardStill() {
    double start = emscripten_get_now();
    while (show.stillDone < show.stillTick && emscripten_get_now() - start < stillBudgetMs) {
        show.stillDone += 1;
        runFrame(show.stillDone == show.stillTick);
    }
    if (show.stillDone < show.stillTick) {
        if (!show.started) reportProgress(show.stillDone, show.stillTick);
        return;
    }
    if (show.stillTick == 0) renderFrame();
    show.stage = Stage::Held;
    tellStarted();
}

bool startShow() {
    destroyTextureGenerator(show.generator);
    show.generator = nullptr;
    generatedTextureImages = show.images;  // the start-up takes these instead of generating them again
    show.images = nullptr;                 // and releases them once they are textures
    PageOptions page = readPageOptions();
    RunOverrides overrides;
    overrides.detail = page.detail;
    // The display mode is the window's size.
    windowSize(&overrides.width, &overrides.height);
    overrides.sound = page.sound;
    loadSettingsForRun(overrides);
    StartupOptions startup = appliedStartupOptions();
    startup.seedGiven = page.seedGiven;
    startup.seedClock = page.seed;
    StartupResult started = runStartup(startup);
    if (started != StartupResult::Ok) {
        reportFailure(startupFailureText(started));
        return false;
    }
    if (page.stillRefused) {
        std::string text = "A still must be a tick of one bout, from 0 to " + std::to_string(boutTickLimit) +
                           ": the show runs instead.";
        reportNotice(text.c_str());
    }
    if (page.still >= 0) {
        holdStill(page.still);
        return true;
    } else {
        show.steps = liveTickSteps;
        show.steps.renderFrame = pageRenderFrame;
        show.pacer = FramePacer{};
        show.pacer.rate = page.maxFps;
        beginFrameLoop(show.loop, pageHooks);
        show.stage = Stage::Running;
    }
    tellStarted();
    return true;
}

// The display mode is the window's size, so a resized page gets a back
// buffer and a projection of its new size (a still is drawn again).
void followWindowSize() {
    int width = 0, height = 0;
    windowSize(&width, &height);
    if (width <= 0 || height <= 0 || (width == deviceWidth && height == deviceHeight)) return;
    if (!createDevice(width, height)) return;
    setProjection();
    if (show.stage == Stage::Held) renderFrame();
}

// Every due tick under the loop's catch-up rule, and the one render.
void runDueTicks() {
    show.yielded = show.rendered = false;
    while (!show.yielded && !show.rendered) frameLoopPass(show.loop, pageHooks);
}

EM_BOOL onAnimationFrame(double, void*) {
    if (show.stage == Stage::Generating) {
        if (!generateSomeTextures()) {
            reportFailure("out of memory while generating the textures");
            return EM_FALSE;
        }
        if (show.nextProgram < textureImageCount) return EM_TRUE;
        return startShow() ? EM_TRUE : EM_FALSE;
    }
    followWindowSize();
    // A still is shown again every frame: a resized canvas starts empty.
    if (show.stage == Stage::Simulating) simulateTowardStill();
    else if (show.stage == Stage::Held) presentFrame();
    else runDueTicks();
    pumpAudioDevice();
    renderPlayedChunks();
    return EM_TRUE;
}

}  // namespace

bool startPageShow() {
    WindowRequest request;
    request.kind = WindowKind::Desktop;
    const char* error = nullptr;
    if (!openWindow(request, &error)) {
        reportFailure(error);
        return false;
    }
    emscripten_request_animation_frame_loop(onAnimationFrame, nullptr);
    return true;
}

bool pageShowRunning() { return show.stage == Stage::Running; }

int pageShowDrawnFrames() { return show.drawnFrames; }

void restartPageShowBout() {
    if (show.stage == Stage::Generating) return;
    resetBoutClock();
    startNextBout();
    // A still is the same tick of the new bout.
    if (show.stage == Stage::Held || show.stage == Stage::Simulating) holdStill(show.stillTick);
    else beginFrameLoop(show.loop, pageHooks);
}
