#include "platform/effect_voices.h"

// Effect voices are not built yet: nothing to add.
void mixEffectVoices(std::int16_t*, int) {}
