/*
 * Sets the calling thread's floating-point rounding direction to downward.
 */
#include "shell/fpu.h"

#include <cfenv>

void loadFpuControlWord() { std::fesetround(FE_DOWNWARD); }
