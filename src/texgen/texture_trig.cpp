#include <cmath>

#include "texgen/texture_operations.h"

// Evaluated in double and rounded once to float in the current mode. The
// float library functions can return magnitudes just above 1 when rounding
// toward minus infinity (sinf(3 pi / 2) gives -1.0000001), which would push
// sinePlaid below 1 and break the ranges the programs rely on.
float textureSin(float angle) { return static_cast<float>(std::sin(static_cast<double>(angle))); }
float textureCos(float angle) { return static_cast<float>(std::cos(static_cast<double>(angle))); }
