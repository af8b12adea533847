#pragma once
// The full-screen saver covers every display: the show on the primary one,
// a black window on each of the others. Inside this folder only.
#include <SDL.h>

constexpr int maxOutputWindows = 16;

// A full-screen window over the whole of one display.
SDL_Window* createFullScreenWindow(int display, const char* title);

// Opens a black window on every display but the first, paints each once
// with `context` and makes it current on `primary` again. Returns how many
// were opened; a display whose window cannot be opened is left as it is.
int openBlankOutputs(SDL_Window* primary, SDL_GLContext context, const char* title);
void closeBlankOutputs();

// The display server asked for a window to be drawn again (it was covered
// or resized); safe from the event thread.
void blankOutputExposed(Uint32 windowId);
// On the drawing thread, with `context` current on `primary`: paints every
// black window that asked for it since the last call.
void repaintBlankOutputs(SDL_Window* primary, SDL_GLContext context);
