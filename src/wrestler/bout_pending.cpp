#include "shell/subsystems.h"

// Wrestlers and the bout rules are not built yet: an empty bout that never
// ends by stillness.
void startNextBout() {}
void queueOverlayTexts() {}
int wrestlerStillFrames(int) { return 0; }
