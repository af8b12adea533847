#include "arena/arena_build.h"
#include "audio/music_control.h"
#include "physics/joint.h"
#include "physics/ranmar.h"
#include "physics/world.h"
#include "shell/bout.h"
#include "shell/game_state.h"
#include "wrestler/control_step.h"
#include "wrestler/muscles.h"
#include "wrestler/placement.h"

void startNextBout() {
    restartMusic(6);
    resetBoutClock();
    // The set-up tick renders after this tick's world step: without this it
    // would show the new bout at the old bout's full brightness.
    refreshFadeColour();
    arenaRandom.seed(1434, 6431);
    GameState = 0;
    selectArena();
    placeBoutWrestlers();
    buildJointLinks();
    muscleHook = muscles;
    controllerUpdateHook = controlWrestlers;
}
