#include "shell/subsystems.h"

// The camera follows the wrestlers, which are not built yet.
void updateCamera() {}
