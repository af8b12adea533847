#pragma once
// Small plain text in a corner of the frame, over the finished picture (the
// saver's own texts float in the scene): the frame-rate figure, and the
// notice of an arena mod that failed where nobody can answer a box, where
// a screenshot went.
// Call on the thread that owns the device, after the frame is drawn and
// before it is presented.
#include <cstdint>

enum class Corner { TopLeft, TopRight, BottomLeft };

// Lines of printable ASCII on a dark backdrop, as many as fit the frame's
// width; a longer line wraps, and past `maxLines` lines the rest is left
// out. Other bytes are shown as '?'.
void drawCornerText(const char* text, Corner corner, int maxLines, std::uint32_t colour);

// How many characters a line holds on the back buffer as it is now (0
// when there is no font to draw with).
int cornerTextColumns();

// How `text` breaks into lines of at most `columns` characters: at a
// blank where there is one in the line, else hard.
int wrapCornerText(const char* text, int columns, int maxLines, int* starts, int* lengths);
