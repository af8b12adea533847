#include "shell/startup.h"

#include <atomic>
#include <cstdio>

#include "arena/script_compiler.h"
#include "audio/music_control.h"
#include "audio/sound_effects.h"
#include "physics/debug_log.h"
#include "physics/ranmar.h"
#include "physics/world.h"
#include "platform/clock.h"
#include "platform/render_device.h"
#include "platform/window.h"
#include "render/device.h"
#include "render/glyph_atlas.h"
#include "render/material_textures.h"
#include "settings/settings.h"
#include "shell/bout.h"
#include "shell/fpu.h"
#include "shell/frame_clock.h"
#include "shell/frame_loop.h"
#include "shell/game_state.h"
#include "shell/run_frame.h"
#include "texgen/texture_generator.h"

namespace {

std::atomic<bool> stopRequested{false};
ThreadHandle gameThread;
const TickSteps* gameSteps = &liveTickSteps;

void applyRunOverrides(const StartupOptions& options) {
    Settings run = appliedSettings.record;
    if (options.detail >= 0) run.detail = options.detail;
    if (options.width > 0 && options.height > 0) {
        run.width = options.width;
        run.height = options.height;
    }
    if (options.sound >= 0) run.soundOn = options.sound;
    applySettings(run);
}

// A stored mode no display could show (a 1 x 1 back buffer, or 16384 x
// 16384 that takes gigabytes and seconds to open) gives way to the default
// resolution.
void replaceUnshowableDisplayMode() {
    int width = appliedSettings.width, height = appliedSettings.height;
    if (width == 0 && height == 0) return;
    DisplayModeBounds bounds = primaryDisplayModeBounds();
    if (displayModeWithin(bounds, width, height)) return;
    char line[192];
    std::snprintf(line, sizeof line,
                  "the stored display mode %dx%d is not within %dx%d to %dx%d: the default resolution is used", width,
                  height, bounds.minWidth, bounds.minHeight, bounds.maxWidth, bounds.maxHeight);
    std::fprintf(stderr, "kelvanto: %s\n", line);
    logText(line);
    appliedSettings.width = appliedSettings.height = 0;
}

std::int64_t liveTick(void*) { return currentTick(); }
void liveRunFrame(void*, bool render) { runFrameWith(*gameSteps, render); }
// Sleeps through the gap to the next tick; stopGameThread cuts it short.
void liveWait(void*, std::int64_t tick) { sleepUnlessWoken(millisecondsUntilTick(tick)); }
// The game thread owns no window, so nothing ever waits in its queue; the
// window's events are pumped by the thread that opened it.
void livePump(void*) {}

void gameThreadMain(void*) {
    acquireContext();
    loadFpuControlWord();
    LoopHooks hooks{nullptr, liveTick, liveRunFrame, liveWait, livePump};
    FrameLoop loop;
    beginFrameLoop(loop, hooks);
    while (!stopRequested.load(std::memory_order_relaxed)) frameLoopPass(loop, hooks);
    releaseContext();
}

}  // namespace

void startGame(std::uint32_t seedClock) {
    seedSessionRandomFromClock(seedClock);
    buildGlyphAtlas();
    buildMaterialTextures();
    setProjection();
    createVertexBuffers();
    reserveScratchBodies();
    resetBoutClock();
    startNextBout();  // the first bout, before the game thread exists
}

void prepareStartup() { startBuiltInTextures(simulationRoundingMode()); }

StartupResult runStartup(const StartupOptions& options) {
    loadSettings();
    applyRunOverrides(options);
    // A size given for this run stands in for the stored mode.
    if (options.width <= 0 || options.height <= 0) replaceUnshowableDisplayMode();
    if (!createDevice()) return StartupResult::NoDevice;
    initSoundEffects();
    startMusic(3);
    loadFpuControlWord();
    startGame(options.seedGiven ? options.seedClock : millisecondClock());
    loadFpuControlWord();
    return StartupResult::Ok;
}

const char* startupFailureText(StartupResult result) {
    switch (result) {
    case StartupResult::Ok: return "started";
    case StartupResult::NoDevice: return "cannot open the render device";
    }
    return "start-up failed";
}

bool startGameThread(const TickSteps* steps) {
    gameSteps = steps ? steps : &liveTickSteps;
    stopRequested = false;
    stopScriptRuns(false);
    rearmSleepers();
    releaseContext();
    if (startThread(gameThreadMain, nullptr, gameThreadStackBytes, true, &gameThread)) return true;
    acquireContext();
    return false;
}

void stopGameThread() {
    stopRequested = true;
    // A bout's arena may be being built: it is abandoned, not waited for.
    stopScriptRuns(true);
    wakeSleepers();
    joinThread(gameThread);
    acquireContext();
}
