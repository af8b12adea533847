#include "screensaver/tools.h"

// Waits for the offscreen context and the device.
int runScreenshotTool(const Options&) { return toolNotAvailable("--screenshot"); }
