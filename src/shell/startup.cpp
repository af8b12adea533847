#include "shell/startup.h"

#include <atomic>

#include "physics/ranmar.h"
#include "platform/clock.h"
#include "platform/sound_claim.h"
#include "platform/window.h"
#include "settings/settings.h"
#include "shell/fpu.h"
#include "shell/frame_clock.h"
#include "shell/frame_loop.h"
#include "shell/game_state.h"
#include "shell/run_frame.h"
#include "shell/subsystems.h"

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

// Where a bout's set-up starts the music: a new run would be heard from
// there, so a run that takes the sound over starts it there too.
constexpr int boutSetUpMusicOrder = 6;

// The instance that played the user's soundtrack has ended and this one
// has its claim: the effects and the music start now, on the game thread,
// which owns both.
void startSoundIfClaimGranted() {
    if (!soundClaimGranted()) return;
    initSoundEffects();
    restartMusic(boutSetUpMusicOrder);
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

StartupResult runStartup(const StartupOptions& options) {
    loadSettings();
    applyRunOverrides(options);
    // Until the claim is granted the sound device stays closed, so the
    // effects and the music below start nothing.
    if (options.shareSoundtrack && appliedSettings.soundEnabled) claimSound();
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
    rearmSleepers();
    releaseContext();
    if (startThread(gameThreadMain, nullptr, gameThreadStackBytes, true, &gameThread)) return true;
    acquireContext();
    return false;
}

void stopGameThread() {
    stopRequested = true;
    wakeSleepers();
    joinThread(gameThread);
    acquireContext();
}
