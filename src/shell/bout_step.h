#pragma once
// The world step of the running bout, wired to the wrestlers: at the bout
// clock's tick, with their muscles after every solver pass and their
// controllers, which see the bout through boutView(), once the bodies have
// moved.
#include "physics/world.h"
#include "wrestler/bout_view.h"

// Where the bout's sounds go (impacts, shattering, nods): the effect player
// in the saver; the headless simulation counts them instead.
extern EffectSink boutSounds;

// The bout values, the rules of the control step and the bout's sounds, as
// the wrestlers' controllers see them now.
BoutView boutView();

void stepBout();
