#pragma once
// Renders a module into memory through the same player and mixer the saver
// plays with, without the output device or the music thread: for the
// --render-music tool, the frame writer's soundtrack, tests and benchmarks.
#include <cstdint>

#include "audio/xm_module.h"

// Starts `module` at `orderPosition` at 44,100 Hz; the module must outlive
// the render. Nothing else may play at the same time: the mixer is shared.
bool beginMusicRender(XmModule* module, int orderPosition);
// The next `frames` stereo frames (left, right interleaved).
void renderMusicFrames(std::int16_t* stereo, int frames);
void endMusicRender();
