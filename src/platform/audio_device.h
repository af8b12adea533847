#pragma once
// The one sound output: 44,100 Hz, 16-bit stereo, shared by the music ring
// and the effect voices. No device (no card, no driver) means no sound and
// no error.

constexpr int audioOutputRate = 44100;

// Where a sound API mixes the effects after our code (DirectSound on
// Windows), no limiter sees their sum with the music: the device then plays
// the music ring and every effect this many hundredths of a decibel below
// the 16-bit mix, the headroom the pile-ups of play need. 0 where our own
// code sums and limits the output.
int deviceHeadroomHundredths();

// Idempotent; false when no device could be opened.
bool openAudioDevice();
void closeAudioDevice();

// Where the device cannot pull its sound by itself (the web, which has no
// threads), hands it the next blocks: call it once per frame. Elsewhere the
// device pulls from its own thread and this does nothing.
void pumpAudioDevice();
