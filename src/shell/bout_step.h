#pragma once
// The world step of the running bout, wired to the wrestlers: at the bout
// clock's tick, with their muscles after every solver pass and their
// controllers once the bodies have moved.
#include "physics/world.h"

// Where the bout's sounds go (impacts, shattering, nods): the effect player
// in the saver; the headless simulation counts them instead.
extern EffectSink boutSounds;

void stepBout();
