#include "screensaver/tools.h"

// Waits for the wrestler subsystem.
int runSimulateTool(const Options&) { return toolNotAvailable("--simulate"); }
