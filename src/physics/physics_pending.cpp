#include "shell/subsystems.h"

// The world step is not built yet: the world never changes.
void stepWorld() {}
