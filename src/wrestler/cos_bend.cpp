#include "wrestler/cos_bend.h"

#include <algorithm>

float cosBend(float a, float b, float c) {
    if (a + b <= c) return 1.0f;
    if (b > a + c) return -1.0f;
    // A target closer than a - b (a foot pulled up near the hip) has no
    // triangle either; without this the knee's square root goes negative and
    // the whole figure turns NaN.
    if (a > b + c) return -1.0f;
    float ba = b / a;
    float ca = c / a;
    // Near the edges of reach the rounding (toward minus infinity in the
    // simulation) can carry the quotient a hair past -1 or 1, and the
    // callers' sqrt(1 - k^2) would be NaN.
    return std::clamp(-(ba * ba - ca * ca + 1.0f) / (2.0f * ba), -1.0f, 1.0f);
}
