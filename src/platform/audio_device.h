#pragma once
// The one sound output: 44,100 Hz, 16-bit stereo, shared by the music ring
// and the effect voices. No device (no card, no driver) means no sound and
// no error.

constexpr int audioOutputRate = 44100;

// Idempotent; false when no device could be opened.
bool openAudioDevice();
void closeAudioDevice();

// Where the device cannot pull its sound by itself (the web, which has no
// threads), hands it the next blocks: call it once per frame. Elsewhere the
// device pulls from its own thread and this does nothing.
void pumpAudioDevice();
