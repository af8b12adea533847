#pragma once
// The headless tools. Each returns the process exit status.
#include <cstdio>
#include <string>

#include "platform/file_read.h"
#include "screensaver/options.h"

int runSimulateTool(const Options& options);
int runScreenshotTool(const Options& options);
int runFramesTool(const Options& options);
int runRecordTool(const Options& options);
int runRenderMusicTool(const Options& options);
int runCheckArenaTool(const Options& options);
int runDumpTexturesTool(const Options& options);
int runDumpEffectsTool(const Options& options);

// One line on stderr: "kelvanto: cannot read WHAT PATH: reason".
void reportUnreadable(const char* what, const std::string& path, FileReadStatus status);

// Flushes and (unless it is stdout) closes a tool's output stream, checking
// both and every earlier write: false, after one line naming the file, when
// anything was lost (a full disk, a closed pipe).
bool finishOutput(std::FILE* out, const std::string& name);
