#pragma once
// The headless tools. Each returns the process exit status.
#include "screensaver/options.h"

int runSimulateTool(const Options& options);
int runScreenshotTool(const Options& options);
int runFramesTool(const Options& options);
int runRenderMusicTool(const Options& options);
int runCheckArenaTool(const Options& options);
int runDumpTexturesTool(const Options& options);
int runDumpEffectsTool(const Options& options);

// For tools whose subsystem is not built yet.
int toolNotAvailable(const char* name);
