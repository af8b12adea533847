#include "shell/subsystems.h"

// The scene renderer is not built yet.
void buildMaterialTextures() {}
void renderFrame() {}
void updateCamera() {}
