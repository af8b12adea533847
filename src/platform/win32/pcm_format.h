#pragma once
// The 16-bit PCM format the sound files of this folder hand to winmm,
// DirectSound and ACM.
#include <windows.h>
#include <mmsystem.h>

inline WAVEFORMATEX pcm16Format(WORD channels, DWORD rate) {
    WAVEFORMATEX f = {};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = 16;
    f.nBlockAlign = static_cast<WORD>(2 * channels);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    return f;
}
