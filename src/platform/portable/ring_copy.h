#pragma once
// Reading a looping ring of 16-bit stereo frames, for the sound devices
// that play the music ring by copying it out.
#include <cstdint>

// Copies `frames` frames starting at frame `start` of the ring (counted
// from the ring's first play, so any size), wrapping at its end.
void copyFromRing(const std::int16_t* ring, int ringFrames, std::uint64_t start, std::int16_t* out, int frames);
