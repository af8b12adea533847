#pragma once
// Start-up of the tools that render without a display: an offscreen
// context of the requested size, then the saver's own start-up without sound.
#include "screensaver/options.h"

// False (with the reason on stderr, and the context closed again) when
// either step fails.
bool startOffscreenTool(const Options& options);

// One tick as the saver runs it at full frame rate: every tick is a
// rendered one for the game (overlay texts, the arena-change rule), so the
// pictures follow the same bouts as --simulate; the frame is drawn only
// when `draw` is set.
void runToolTick(bool draw);
