#include "arena/arena_build.h"
#include "arena/arena_mod.h"
#include "audio/music_control.h"
#include "physics/joint.h"
#include "physics/ranmar.h"
#include "shell/bout.h"
#include "shell/game_state.h"
#include "wrestler/placement.h"

// Every reset of a new bout is made here, in this order.
void startNextBout() {
    restartMusic(SongPosition::BoutSetUp);
    resetBoutClock();
    seedArenaRandom();
    GameState = BoutPhase::Ceremony;
    // A mod's arena starts the bout's bookkeeping afresh; the default ring
    // keeps the last bout's start, which the opponent re-choice waits on.
    if (arenaModInUse()) {
        boutStartFrame = 0;
        afterBoutCount = 0;
    }
    boutRecord = BoutRecord{-1, {0, 0}, {0, 0}};
    // The stacks show the points of the game so far; a decided game's are
    // cleared only after them.
    selectArena(score);
    if (gameOver) {
        score[0] = 0;
        score[1] = 0;
    }
    placeBoutWrestlers();
    buildJointLinks();
}
