#include "shell/subsystems.h"

// Sound effects are not built yet: no effects, no error.
bool initSoundEffects() { return false; }
