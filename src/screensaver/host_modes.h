#pragma once
// The modes that show the saver on a display: full screen, a desktop
// window, inside a foreign X11 window. Each returns the exit status.
#include "screensaver/options.h"

int runHostMode(const Options& options);
