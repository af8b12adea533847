#include "screensaver/tools.h"

// Waits for the music subsystem.
int runRenderMusicTool(const Options&) { return toolNotAvailable("--render-music"); }
