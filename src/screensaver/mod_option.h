#pragma once
// Which arena mod a run builds: the one chosen in the settings window for
// the saver's own modes, replaced by --mod FILE on any mode that builds
// arenas.
#include "screensaver/options.h"

// False, with a message on stderr, when a tool's --mod names a file that
// cannot be read. A host mode logs such a file and shows the default ring.
bool applyArenaModChoice(const Options& options);
