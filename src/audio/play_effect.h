#pragma once
// Starts sound effect `sample` (0..6) at `pitch` times its own rate and
// `volume` times its recorded level. A non-zero `handle` remembers the voice
// so that the next call with the same handle stops it first.
void playEffect(int sample, float pitch, float volume, int handle);
