#pragma once
// The simulation's floating-point mode: rounding toward minus infinity.
// Without x87 extended precision the arithmetic runs at the platform's
// precision; only the rounding direction is set.

void loadFpuControlWord();

// That mode as <cfenv> names it, for threads that compute for the
// simulation before the start-up has loaded it (the texture workers).
int simulationRoundingMode();
