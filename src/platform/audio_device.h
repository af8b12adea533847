#pragma once
// The one sound output: 44,100 Hz, 16-bit stereo, shared by the music ring
// and the effect voices. No device (no card, no driver) means no sound and
// no error.

constexpr int audioOutputRate = 44100;

// Idempotent; false when no device could be opened.
bool openAudioDevice();
void closeAudioDevice();
