#include "shell/subsystems.h"

// The physics engine is not built yet: an empty world that never changes.
void reserveScratchBodies() {}
void stepWorld() {}
