#include "screensaver/tools.h"

// Waits for the effect subsystem.
int runDumpEffectsTool(const Options&) { return toolNotAvailable("--dump-effects"); }
