#pragma once
// Every entry point the shell calls in another subsystem, in the order the
// start-up and the tick use them. Each is defined by its own subsystem; a
// subsystem that is not built yet defines it in a *_pending.cpp file that
// does nothing, and deletes that file when the real one lands.

// Settings store (src/settings).
void loadSettings();

// Device (src/render): opens the context on the saver window, sets the
// projection, creates the two dynamic vertex buffers.
bool createDevice();
void setProjection();
void createVertexBuffers();

// Audio (src/audio).
bool initSoundEffects();
void startMusic(int orderPosition);
void restartMusic(int orderPosition);

// Textures, glyphs and the frame (src/render, src/texgen).
void buildGlyphAtlas();
void buildMaterialTextures();
void renderFrame();

// Physics (src/physics).
void reserveScratchBodies();
void stepWorld();

// Camera and text queue (src/render).
void resetCamera();
void updateCamera();
void clearTextQueue();

// Bout flow (src/shell bout logic, src/wrestler).
void startNextBout();
void queueOverlayTexts();
int wrestlerStillFrames(int index);
