#pragma once
// The seven effect sounds, one recipe each. Every recipe fills exactly
// `length` samples at `rate` Hz, peaking below full scale and fading to zero
// at both ends.
#include "synth.h"

Signal ringEdgeThud(double rate, int length);     // a ring edge piece knocked
Signal shatterCrack(double rate, int length);     // a box breaking apart
Signal footStamp(double rate, int length);        // a bare foot stamped on clay
Signal bodySlap(double rate, int length);         // skin on skin
Signal nodGrunt(double rate, int length);         // a short voiced "hm"
Signal cubeKnock(double rate, int length);        // a hollow wooden cube landing
