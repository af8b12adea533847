#pragma once
// The looping music ring on the audio device (audio_device.h): 16-bit
// stereo frames at audioOutputRate that the device plays from the first
// frame again and again until the ring is detached, reporting how far it has
// played in bytes. Without an open device nothing plays and the position
// stays 0.
#include <cstdint>

// The ring must stay valid until detachMusicRing returns.
void attachMusicRing(const std::int16_t* frames, int frameCount);
// Afterwards the device no longer reads the ring.
void detachMusicRing();
// Bytes played since the ring was attached (4 a frame); never wraps.
std::uint64_t musicRingPlayedBytes();
