#include "shell/startup.h"

#include <atomic>
#include <cstdio>

#include "arena/script_compiler.h"
#include "audio/music_control.h"
#include "audio/sound_effects.h"
#include "audio/sound_switch.h"
#include "physics/ranmar.h"
#include "physics/world.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/render_device.h"
#include "platform/sound_claim.h"
#include "platform/window.h"
#include "render/device.h"
#include "render/glyph_atlas.h"
#include "render/material_textures.h"
#include "render/texture_cache.h"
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

// The instance that played the user's soundtrack has ended and this one
// has its claim: the effects and the music start now, on the game thread,
// which owns both, from where a new run would be heard from.
void startSoundIfClaimGranted() {
    if (!soundClaimGranted()) return;
    initSoundEffects();
    restartMusic(SongPosition::BoutSetUp);
}

std::int64_t liveTick(void*) { return currentTick(); }
void liveRunFrame(void*, bool render) {
    startSoundIfClaimGranted();
    runFrameWith(*gameSteps, render);
}
// Sleeps through the gap to the next tick; stopGameThread cuts it short.
void liveWait(void*, std::int64_t tick) { sleepUnlessWoken(millisecondsUntilTick(tick)); }
// The game thread owns no window, so nothing ever waits in its queue; the
// window's events are pumped by the thread that opened it.
void livePump(void*) {}
std::int64_t liveNextDrawn(void*, std::int64_t tick) { return gameSteps->nextDrawnTick(tick); }

FrameLoop gameLoop;

void gameThreadMain(void*) {
    acquireContext();
    loadFpuControlWord();
    LoopHooks hooks{nullptr, liveTick, liveRunFrame, liveWait, livePump};
    if (gameSteps->nextDrawnTick) hooks.nextDrawnTick = liveNextDrawn;
    gameLoop = FrameLoop{};
    beginFrameLoop(gameLoop, hooks);
    // The first bout is set up: its first tick runs now, and the first
    // frame with it, rather than after up to a tick's wait.
    gameLoop.lastTick -= 1;
    while (!stopRequested.load(std::memory_order_relaxed)) frameLoopPass(gameLoop, hooks);
    releaseContext();
}

}  // namespace

void startGame(std::uint32_t seedClock) {
    awaitPreparation();
    seedSessionRandomFromClock(seedClock);
    buildGlyphAtlas();
    buildMaterialTextures();
    setProjection();
    createVertexBuffers();
    reserveScratchBodies();
    resetBoutClock();
    startNextBout();  // the first bout, before the game thread exists
}

std::int64_t gameThreadTick() { return gameLoop.lastTick; }

namespace {

// The texture pixels made while the window and the device open.
constexpr std::size_t preparationStackBytes = 1 << 20;
ThreadHandle preparation;

// The cache's place and key and the fonts come from the environment (and
// fontconfig's reading of it), which the opening window may still change:
// those steps hold it.
void preparationMain(void*) {
    bool cached;
    {
        EnvironmentHold hold;
        cached = loadCachedStartupPixels();
    }
    if (cached) return;
    // Rounding downward: the simulation's mode, in which startGame would
    // have made these pixels itself.
    startBuiltInTextures(simulationRoundingMode());
    {
        EnvironmentHold hold;
        prepareGlyphAtlasPixels();
    }
    prepareMaterialPixels();
    EnvironmentHold hold;
    storeStartupPixels();
}

}  // namespace

void prepareStartup() {
    if (!startThread(preparationMain, nullptr, preparationStackBytes, true, &preparation)) preparation = {};
}

void awaitPreparation() {
    if (preparation.valid) joinThread(preparation);
    preparation = {};
}

StartupResult runStartup(const StartupOptions& options) {
    frameDetail = options.detail;
    setSoundOn(options.soundOn);
    // Until the claim is granted the sound device stays closed, so the
    // effects and the music below start nothing.
    if (options.shareSoundtrack && options.soundOn) claimSound();
    if (!createDevice(options.width, options.height)) {
        awaitPreparation();
        return StartupResult::NoDevice;
    }
    initSoundEffects();
    startMusic(SongPosition::Opening);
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
