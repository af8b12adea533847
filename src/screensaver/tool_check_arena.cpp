#include "screensaver/tools.h"

// Waits for the arena subsystem.
int runCheckArenaTool(const Options&) { return toolNotAvailable("--check-arena"); }
