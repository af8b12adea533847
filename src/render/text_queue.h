#pragma once
// Floating 3D text: each character a textured quad from the glyph atlas,
// with two dark copies as an outline, placed just in front of the camera.
// Positions are in view-plane units: x right, y up, (0, 0) the centre.
#include <cstdint>

#include "render/device.h"

constexpr int textVerticesPerCharacter = 18;
constexpr int textQueueCapacity = 24576;  // 1365 characters
constexpr float textAdvance = 0.025f;
constexpr float textLineHeight = 0.038f;
constexpr float textOutlineOffset = 0.004f;

extern SceneVertex textQueue[textQueueCapacity];
extern int textQueueCount;

// Empties the queue for the texts of `tick` (the bout clock's), whose
// number sets their ripple: texts queued in a tick replace those of the one
// before.
void clearTextQueue(int tick);

// Appends the quads of `text` ("\n" after a character starts a new line).
// A character that no longer fits in the queue is dropped with the rest of
// the text.
void drawText(float x, float y, const char* text, std::uint32_t colour);

// World position of view-plane point (x, y, z), pulled toward the centre and
// rippled with the queue's tick.
Vec3 placeTextPoint(float x, float y, float z);
