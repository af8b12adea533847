#pragma once
// Writing patterns from short texts, one token per row:
//   "."       nothing
//   "D4"      a note (C-0 .. B-7, sharps as "C#4", flats as "Eb4")
//   "D4:40"   a note with its volume (0..64)
//   "^"       key off
//   "D4/3"    slide to the note (tone portamento, speed 3) instead of striking it
// Drum texts use "X" (accent), "x" (normal) and "o" (ghost) on C-4.
#include "xm_file.h"

constexpr int barRows = 16;

Pattern emptyPattern(int rows);

// Writes `text` into `channel` from `row` on; rows past the end are dropped.
// Notes get `instrument` and, unless they carry their own, `volume`.
void line(Pattern& p, int channel, int row, int instrument, const char* text, int volume);

// A drum text repeated `times` times from `row`, scaled by `level` (0..64
// for an accent).
void drums(Pattern& p, int channel, int row, int instrument, const char* text, int level, int times = 1);

// Copies every note of `from` into `to`, `delay` rows later and at
// `scale` of its volume: an echo.
void echo(Pattern& p, int from, int to, int delay, double scale);

// Volumes of every note in rows [first, last) of a channel move linearly
// from `startScale` to `endScale` of what they were: a crescendo or fade.
void shape(Pattern& p, int channel, int first, int last, double startScale, double endScale);

int noteNumber(const char* name);  // "C-4"-style names without the dash: "C4" = 49
