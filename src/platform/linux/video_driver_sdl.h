#pragma once
// Which of SDL's video drivers a window is opened with. Inside this folder
// only: window_sdl.cpp tries them in turn.
#include "platform/window.h"

constexpr int maxVideoDrivers = 2;

// The drivers to try for a window of this kind, best first; a null name
// leaves the choice to SDL (or to the user's SDL_VIDEODRIVER). Returns how
// many were written.
int videoDriversFor(WindowKind kind, const char* drivers[maxVideoDrivers]);

// Sets the environment the first driver is started with, ahead of time:
// called before other threads read the environment, it leaves startVideo
// nothing to change for that driver.
void chooseFirstComposeTable(WindowKind kind);

// Starts SDL's video with the named driver (null: SDL's own choice). False
// when it cannot start, with SDL's reason in SDL_GetError.
bool startVideo(const char* driver);
void stopVideo();

// Whether SDL draws through its native Wayland driver.
bool videoIsWayland();
