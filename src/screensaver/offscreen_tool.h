#pragma once
// Start-up of the tools that render without a display: an offscreen
// context of the requested size, then the saver's own start-up without sound.
#include "screensaver/options.h"

// False (with the reason on stderr, and the context closed again) when
// either step fails.
bool startOffscreenTool(const Options& options);
