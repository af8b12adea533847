#pragma once
// Decimal text of a number for the tools' JSON, the same on every system:
// the C libraries disagree on how printf rounds when the rounding mode is
// not to nearest (the GNU one rounds in the current direction, as the
// tools have always printed; others round to nearest regardless).
#include <string>

// As printf's "%.*g" with `digits` significant digits (1..17), from the
// exact binary value, rounded in the current rounding direction.
std::string significantDigitsText(double value, int digits);
