// The music's output: one waveOut device playing the mixer's ring through a
// single looping wave header. The effects do not pass through here; they
// are DirectSound buffers of their own (effect_voices_dsound.cpp).
#include "platform/audio_device.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>
#include <mutex>

#include "platform/music_ring.h"
#include "platform/sound_claim.h"
#include "platform/win32/pcm_format.h"

namespace {

constexpr int bytesPerFrame = 4;

// Guards the device handle, the header and the position bookkeeping: the
// game thread attaches and detaches while the music thread polls.
std::mutex deviceLock;
HWAVEOUT device = nullptr;
WAVEHDR header = {};
bool ringQueued = false;

// waveOutGetPosition counts in a 32-bit word that wraps after about
// 6.8 hours at 176,400 bytes a second; the ring's position must not.
std::uint64_t wrappedBytes = 0;
DWORD lastDeviceBytes = 0;
std::uint64_t detachedBytes = 0;  // the position once the ring is detached

// The device's count in bytes, whatever unit it chose to answer in.
DWORD deviceBytes() {
    MMTIME time = {};
    time.wType = TIME_BYTES;
    if (waveOutGetPosition(device, &time, sizeof time) != MMSYSERR_NOERROR) return lastDeviceBytes;
    switch (time.wType) {
    case TIME_BYTES:
        return time.u.cb;
    case TIME_SAMPLES:
        return time.u.sample * bytesPerFrame;
    case TIME_MS:
        return static_cast<DWORD>(static_cast<std::uint64_t>(time.u.ms) * audioOutputRate / 1000 * bytesPerFrame);
    default:
        return lastDeviceBytes;
    }
}

std::uint64_t playedLocked() {
    if (!ringQueued) return detachedBytes;
    DWORD now = deviceBytes();
    if (now < lastDeviceBytes) wrappedBytes += std::uint64_t{1} << 32;
    lastDeviceBytes = now;
    return wrappedBytes + now;
}

// Stops the loop and hands the ring back to its owner.
void unqueueLocked() {
    if (!ringQueued) return;
    detachedBytes = playedLocked();
    waveOutReset(device);
    waveOutUnprepareHeader(device, &header, sizeof header);
    header = {};
    ringQueued = false;
}

}  // namespace

// DirectSound adds the effects to the music after us, without a limiter.
// Their worst pile-ups with the music reach about +4 dBFS at full level
// (eight ring-edge pieces knocked on one tick, scripts/bench-loudness.sh):
// 6 dB lower, the sum stays below -0.3 dBFS, and the effects keep their
// level against the music.
int deviceHeadroomHundredths() { return 602; }

bool openAudioDevice() {
    std::lock_guard<std::mutex> hold(deviceLock);
    if (device) return true;
    if (!soundDeviceAllowed()) return false;  // another instance plays the user's soundtrack
    WAVEFORMATEX format = pcm16Format(2, audioOutputRate);
    if (waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        device = nullptr;
        return false;
    }
    return true;
}

void closeAudioDevice() {
    std::lock_guard<std::mutex> hold(deviceLock);
    if (!device) return;
    unqueueLocked();
    waveOutClose(device);
    device = nullptr;
}

// waveOut hands back every block on its own thread, which refills it.
void pumpAudioDevice() {}

void attachMusicRing(const std::int16_t* frames, int frameCount) {
    std::lock_guard<std::mutex> hold(deviceLock);
    if (!device || !frames || frameCount <= 0) return;
    unqueueLocked();
    header.lpData = reinterpret_cast<LPSTR>(const_cast<std::int16_t*>(frames));
    header.dwBufferLength = static_cast<DWORD>(frameCount) * bytesPerFrame;
    // One header that is both the loop's start and end, repeated as often as
    // the count allows: the device plays the ring until it is reset.
    header.dwFlags = WHDR_BEGINLOOP | WHDR_ENDLOOP;
    header.dwLoops = 0xFFFFFFFF;
    // A reset starts the device's count from 0 again.
    wrappedBytes = 0;
    lastDeviceBytes = 0;
    detachedBytes = 0;
    if (waveOutPrepareHeader(device, &header, sizeof header) != MMSYSERR_NOERROR) {
        header = {};
        return;
    }
    if (waveOutWrite(device, &header, sizeof header) != MMSYSERR_NOERROR) {
        waveOutUnprepareHeader(device, &header, sizeof header);
        header = {};
        return;
    }
    ringQueued = true;
}

void detachMusicRing() {
    std::lock_guard<std::mutex> hold(deviceLock);
    if (device) unqueueLocked();
}

std::uint64_t musicRingPlayedBytes() {
    std::lock_guard<std::mutex> hold(deviceLock);
    return device ? playedLocked() : detachedBytes;
}
