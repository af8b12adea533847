/*
 * Sets the calling thread's floating-point rounding to downward.
 */
#include "shell/fpu.h"

#include <cfenv>

int simulationRoundingMode() { return FE_DOWNWARD; }

void loadFpuControlWord() { std::fesetround(simulationRoundingMode()); }
