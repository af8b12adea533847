#pragma once
// Music control: startMusic and restartMusic are the shell's entry points
// (shell/subsystems.h). stopMusic ends the music and releases the module and
// the ring, for tools and tests that must leave nothing running.
#include "shell/subsystems.h"

void stopMusic();
