#include "screensaver/tools.h"

// Waits for the texture subsystem.
int runDumpTexturesTool(const Options&) { return toolNotAvailable("--dump-textures"); }
