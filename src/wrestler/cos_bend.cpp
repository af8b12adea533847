#include "wrestler/cos_bend.h"

float cosBend(float a, float b, float c) {
    if (a + b <= c) return 1.0f;
    if (b > a + c) return -1.0f;
    // A target closer than a - b (a foot pulled up near the hip) has no
    // triangle either; without this the knee's square root goes negative and
    // the whole figure turns NaN.
    if (a > b + c) return -1.0f;
    float ba = b / a;
    float ca = c / a;
    return -(ba * ba - ca * ca + 1.0f) / (2.0f * ba);
}
