#include "shell/subsystems.h"

// The music player is not built yet: no music.
void startMusic(int) {}
void restartMusic(int) {}
