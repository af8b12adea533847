#include "audio/play_effect.h"

// Effect voices are not built yet: every effect is silent.
void playEffect(int, float, float, int) {}
