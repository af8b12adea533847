#pragma once
// The simulation's floating-point mode: rounding toward minus infinity.
// Without x87 extended precision the arithmetic runs at the platform's
// precision; only the rounding direction is set.

void loadFpuControlWord();
