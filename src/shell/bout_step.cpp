#include "shell/bout_step.h"

#include "audio/play_effect.h"
#include "shell/game_state.h"
#include "wrestler/control_step.h"
#include "wrestler/muscles.h"

EffectSink boutSounds = playEffect;

void stepBout() { stepWorld(boutFrames, StepCalls{muscles, controlWrestlers, boutSounds}); }
