#include "shell/subsystems.h"

// Floating text is drawn by the renderer; until it lands texts are dropped.
void drawText(float, float, const char*, unsigned) {}
