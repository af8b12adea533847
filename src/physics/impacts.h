#pragma once
// After the solver: impact records for the next step's warm start, impact
// sounds (into `sounds`, when not null) and shattering.
#include "physics/world.h"

void processImpacts(EffectSink sounds);
