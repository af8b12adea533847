#pragma once
// Presenting the back buffer where it has the window's own size: a draw of
// one triangle that fetches each pixel unchanged. It replaces a blit there
// because a software driver compiles a blit shader of its own, which no
// shader cache keeps, at every start; this program is cached like the
// scene's. Include only from src/platform.
#include "platform/gl/gl_device_state.h"

// Copies the back buffer's colour texture onto the bound draw framebuffer,
// pixel for pixel, at (0, 0). Leaves every state it touches as it was.
// False when the program cannot be made; the caller then blits.
bool copyBackBufferToWindow(GLuint colourTexture, int width, int height);
