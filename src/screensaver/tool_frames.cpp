#include "screensaver/tools.h"

// Waits for the render subsystem.
int runFramesTool(const Options&) { return toolNotAvailable("--frames"); }
