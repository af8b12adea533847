/*
 * Connects the world step to the wrestlers by passing it their muscles, a controller callback and
 * the sound sink.
 */
#include "shell/bout_step.h"

#include "arena/arena_mod.h"
#include "audio/play_effect.h"
#include "shell/bout.h"
#include "shell/game_state.h"
#include "wrestler/control_step.h"
#include "wrestler/muscles.h"

// Read again at each step, so a replacement sink takes effect from the next one.
EffectSink boutSounds = playEffect;

BoutView boutView() {
    return BoutView{GameState,         boutFrames,         boutStartFrame, afterBoutCount, boutRecord.knockdowns,
                    boutRecord.getups, !arenaModInUse(),   boutSounds,     BoutRules{boutStartTest, boutLossTest}};
}

namespace {

void controlTheWrestlers() { controlWrestlers(boutView()); }

}  // namespace

void stepBout() { stepWorld(boutFrames, StepCalls{muscles, controlTheWrestlers, boutSounds}); }
