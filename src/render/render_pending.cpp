#include "shell/subsystems.h"

// The scene renderer, camera and text are not built yet.
void buildGlyphAtlas() {}
void buildMaterialTextures() {}
void resetCamera() {}
void updateCamera() {}
void clearTextQueue() {}
