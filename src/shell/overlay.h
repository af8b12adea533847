#pragma once
// The overlay texts of the current game state, queued through `draw` (the
// renderer's drawText in the saver). Decides gameOver while a result shows.
using DrawTextFn = void (*)(float x, float y, const char* text, unsigned colour);

void queueOverlayTextsWith(DrawTextFn draw);
// The same through the renderer's text queue.
void queueOverlayTexts();
