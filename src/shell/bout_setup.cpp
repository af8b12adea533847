#include "arena/arena_build.h"
#include "audio/music_control.h"
#include "physics/joint.h"
#include "physics/ranmar.h"
#include "physics/world.h"
#include "shell/bout.h"
#include "shell/game_state.h"
#include "wrestler/placement.h"

void startNextBout() {
    restartMusic(6);
    resetBoutClock();
    arenaRandom.seed(1434, 6431);
    GameState = 0;
    selectArena();
    placeBoutWrestlers();
    buildJointLinks();
}
