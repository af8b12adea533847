#pragma once
// Which arena mod a run builds: the one chosen in the settings window for
// the saver's own modes, replaced by --mod FILE on any mode that builds
// arenas.
#include "screensaver/options.h"

// False, with a message on stderr, when --mod names a file that cannot be read.
bool applyArenaModChoice(const Options& options);
