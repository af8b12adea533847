/*
 * Runs one tick of the game through a table of calls. Every tick advances the clock, camera and
 * world; only a rendered tick goes on to the overlay, the next-bout check and the frame.
 */
#include "shell/run_frame.h"

#include "physics/world.h"
#include "render/camera.h"
#include "render/text_queue.h"
#include "shell/bout.h"
#include "shell/bout_frame.h"
#include "shell/bout_step.h"
#include "shell/fpu.h"
#include "shell/game_state.h"
#include "shell/overlay.h"

const TickSteps liveTickSteps = {
    updateCamera, clearTextQueue, stepBout, queueOverlayTexts, startNextBout, renderFrame, wrestlerStillFrames,
};

bool arenaChangeDue(int frames, int stillFrames0, int stillFrames1, BoutPhase gameState) {
    // This limit holds in any phase, even the ceremony: tick 14400 does not trigger it, 14401
    // does.
    if (frames > boutTickLimit) return true;
    return stillFrames0 > stillFramesForNextBout && stillFrames1 > stillFramesForNextBout && gameState != BoutPhase::Ceremony;
}

void runFrameWith(const TickSteps& steps, bool render) {
    loadFpuControlWord();
    boutFrames += 1;
    steps.updateCamera(GameState);
    // Texts queued in this tick replace those of the last one.
    steps.clearTextQueue(boutFrames);
    steps.stepWorld();
    if (!render) return;
    // Must come before startNextBout, which clears the scores if this call has set gameOver.
    steps.queueOverlayTexts();
    if (arenaChangeDue(boutFrames, steps.wrestlerStillFrames(0), steps.wrestlerStillFrames(1), GameState))
        steps.startNextBout();
    steps.renderFrame();
    // Set again so the rounding mode holds after the frame, whatever drawing did to it.
    loadFpuControlWord();
}

void runFrame(bool render) { runFrameWith(liveTickSteps, render); }
