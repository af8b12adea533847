// The effect voices as real DirectSound 8 buffers: a static buffer per clip,
// duplicates that share its memory, frequency and volume set on the buffer,
// DirectSound doing the mixing. The offline output (renders and tests) has
// no device to play through and uses the software voices instead.
#include "platform/effect_voices.h"

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <atomic>
#include <cstring>

#include "platform/audio_device.h"
#include "platform/portable/software_voices.h"
#include "platform/sound_claim.h"
#include "platform/win32/pcm_format.h"
#include "platform/win32/window_state.h"

namespace {

// One slot of the table, whose index is the handle callers hold. A null buffer marks the slot
// free. Frequency and attenuation repeat the last values DirectSound accepted, so status queries
// and duplicates need not ask it.
struct NativeBuffer {
    IDirectSoundBuffer* buffer;
    int clip;
    int frequency;
    int attenuation;
    int plays;
};

// Opening moves from closed to one of the other two, and only closing leads back. The public
// functions branch on this first.
enum class Mode { closed, software, native };

// Read by whoever mixes the offline voices, possibly another thread.
std::atomic<Mode> mode{Mode::closed};
IDirectSound8* sound = nullptr;
IDirectSoundBuffer* primary = nullptr;
NativeBuffer buffers[maxEffectBuffers];
// Numbers the clips and limits them to maxEffectClips. Releasing a buffer does not lower it; only
// closing does.
int clipCount = 0;

// Hardware buffers first; a device without them (most today, and wine)
// takes software buffers.
constexpr DWORD locations[] = {DSBCAPS_LOCHARDWARE, DSBCAPS_LOCSOFTWARE};

// The preview plays inside the host's window, which is never the
// foreground window, so the buffers sound whichever window has the focus.
constexpr DWORD bufferFlags =
    DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRL3D | DSBCAPS_GLOBALFOCUS;

// The range is checked before the table is read. Outside native mode every slot is null, so the
// functions that rely on this check also refuse handles while closed.
bool valid(int buffer) { return buffer >= 0 && buffer < maxEffectBuffers && buffers[buffer].buffer; }

// What DirectSound is given for an attenuation: the device's headroom below
// it, as the music ring has it (audio_device.h). The game side keeps seeing
// the attenuation it set, with the same range and refusals.
LONG deviceVolume(int attenuation) {
    int lowered = attenuation - deviceHeadroomHundredths();
    return lowered < DSBVOLUME_MIN ? DSBVOLUME_MIN : lowered;
}

// Clears the pointer as well, so a second release does nothing.
template <typename T> void release(T*& object) {
    if (object) object->Release();
    object = nullptr;
}

bool openNative() {
    if (!soundDeviceAllowed()) return false;  // another instance plays the user's soundtrack
    if (FAILED(DirectSoundCreate8(nullptr, &sound, nullptr))) {
        sound = nullptr;
        return false;
    }
    // Tools have no window of their own; the desktop stands in.
    HWND window = win32Window.window ? win32Window.window : GetDesktopWindow();
    if (FAILED(sound->SetCooperativeLevel(window, DSSCL_PRIORITY))) {
        release(sound);
        return false;
    }
    for (DWORD location : locations) {
        DSBUFFERDESC desc = {};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D | location;
        if (SUCCEEDED(sound->CreateSoundBuffer(&desc, &primary, nullptr))) return true;
        primary = nullptr;
    }
    release(sound);
    return false;
}

IDirectSoundBuffer* createStatic(const std::int16_t* pcm, int frames, int rate) {
    WAVEFORMATEX format = pcm16Format(1, static_cast<DWORD>(rate));
    const DWORD bytes = static_cast<DWORD>(frames) * 2;
    for (DWORD location : locations) {
        DSBUFFERDESC desc = {};
        desc.dwSize = sizeof desc;
        desc.dwFlags = bufferFlags | location;
        desc.dwBufferBytes = bytes;
        desc.lpwfxFormat = &format;
        desc.guid3DAlgorithm = DS3DALG_DEFAULT;
        IDirectSoundBuffer* buffer = nullptr;
        if (FAILED(sound->CreateSoundBuffer(&desc, &buffer, nullptr))) continue;
        void* first = nullptr;
        void* second = nullptr;
        DWORD firstBytes = 0, secondBytes = 0;
        if (SUCCEEDED(buffer->Lock(0, 0, &first, &firstBytes, &second, &secondBytes, DSBLOCK_ENTIREBUFFER))) {
            std::memcpy(first, pcm, firstBytes < bytes ? firstBytes : bytes);
            buffer->Unlock(first, firstBytes, second, secondBytes);
            if (firstBytes >= bytes && SUCCEEDED(buffer->SetVolume(deviceVolume(0)))) return buffer;
        }
        buffer->Release();
    }
    return nullptr;
}

// Takes the lowest free index, so a released handle may soon name another sound and must not be
// used again.
int freeSlot() {
    for (int i = 0; i < maxEffectBuffers; ++i)
        if (!buffers[i].buffer) return i;
    return -1;
}

}  // namespace

bool openEffectVoices(EffectOutput output) {
    // When already open, nothing is reopened: the answer is whether the open kind matches the
    // request. Native with device and software with offline give true, the mixed pairs false.
    if (mode != Mode::closed) return (mode == Mode::native) == (output == EffectOutput::device);
    if (output == EffectOutput::offline) {
        if (!softwareVoices::openEffectVoices(EffectOutput::offline)) return false;
        mode = Mode::software;
        return true;
    }
    // There is no fallback to the software voices: on failure the mode stays closed.
    if (!openNative()) return false;
    mode = Mode::native;
    return true;
}

void closeEffectVoices() {
    if (mode == Mode::software) softwareVoices::closeEffectVoices();
    if (mode == Mode::native) {
        // Buffers go before the DirectSound object that made them.
        for (NativeBuffer& b : buffers) {
            release(b.buffer);
            b = NativeBuffer{};
        }
        release(primary);
        release(sound);
    }
    clipCount = 0;
    mode = Mode::closed;
}

int createEffectBuffer(const std::int16_t* pcm, int frames, int rate) {
    if (mode == Mode::software) return softwareVoices::createEffectBuffer(pcm, frames, rate);
    if (mode != Mode::native || clipCount == maxEffectClips) return -1;
    if (!pcm || frames <= 0 || frames > maxEffectClipFrames) return -1;
    if (rate < minEffectFrequency || rate > maxEffectFrequency) return -1;
    // The slot is found before the buffer is made, so a full table leaves nothing to undo.
    int slot = freeSlot();
    if (slot < 0) return -1;
    IDirectSoundBuffer* buffer = createStatic(pcm, frames, rate);
    if (!buffer) return -1;
    // The clip number is taken only on success, so failed attempts use none up. The rate becomes
    // the starting frequency, at zero attenuation.
    buffers[slot] = NativeBuffer{buffer, clipCount++, rate, 0, 0};
    return slot;
}

int duplicateEffectBuffer(int source) {
    if (mode == Mode::software) return softwareVoices::duplicateEffectBuffer(source);
    if (!valid(source)) return -1;
    int slot = freeSlot();
    if (slot < 0) return -1;
    IDirectSoundBuffer* copy = nullptr;
    if (FAILED(sound->DuplicateSoundBuffer(buffers[source].buffer, &copy))) return -1;
    NativeBuffer& s = buffers[source];
    // Not every DirectSound copies these to the duplicate.
    copy->SetFrequency(static_cast<DWORD>(s.frequency));
    copy->SetVolume(deviceVolume(s.attenuation));
    buffers[slot] = NativeBuffer{copy, s.clip, s.frequency, s.attenuation, 0};
    return slot;
}

void releaseEffectBuffer(int buffer) {
    if (mode == Mode::software) return softwareVoices::releaseEffectBuffer(buffer);
    if (!valid(buffer)) return;
    buffers[buffer].buffer->Stop();
    // A duplicate holds its own reference to the shared memory, so copies of
    // a released static buffer keep playing.
    release(buffers[buffer].buffer);
    buffers[buffer] = NativeBuffer{};
}

bool setEffectFrequency(int buffer, int hertz) {
    if (mode == Mode::software) return softwareVoices::setEffectFrequency(buffer, hertz);
    if (!valid(buffer) || hertz < minEffectFrequency || hertz > maxEffectFrequency) return false;
    // DirectSound is asked first and the record changes only if it accepts, so the two stay in
    // step.
    if (FAILED(buffers[buffer].buffer->SetFrequency(static_cast<DWORD>(hertz)))) return false;
    buffers[buffer].frequency = hertz;
    return true;
}

bool setEffectAttenuation(int buffer, int hundredthsOfDecibel) {
    if (mode == Mode::software) return softwareVoices::setEffectAttenuation(buffer, hundredthsOfDecibel);
    if (!valid(buffer) || hundredthsOfDecibel < minEffectAttenuation || hundredthsOfDecibel > maxEffectAttenuation)
        return false;
    if (FAILED(buffers[buffer].buffer->SetVolume(deviceVolume(hundredthsOfDecibel)))) return false;
    buffers[buffer].attenuation = hundredthsOfDecibel;
    return true;
}

void playEffectBuffer(int buffer) {
    if (mode == Mode::software) return softwareVoices::playEffectBuffer(buffer);
    if (!valid(buffer)) return;
    ++buffers[buffer].plays;
    IDirectSoundBuffer* b = buffers[buffer].buffer;
    // Play alone does not restart a buffer that is already sounding; rewinding first makes each
    // trigger begin at the start.
    b->SetCurrentPosition(0);
    // The last argument, 0, means play once without looping.
    b->Play(0, 0, 0);
}

void stopEffectBuffer(int buffer) {
    if (mode == Mode::software) return softwareVoices::stopEffectBuffer(buffer);
    if (valid(buffer)) buffers[buffer].buffer->Stop();
}

bool effectBufferPlaying(int buffer) {
    if (mode == Mode::software) return softwareVoices::effectBufferPlaying(buffer);
    DWORD status = 0;
    // An invalid handle or a failed query counts as not playing.
    return valid(buffer) && SUCCEEDED(buffers[buffer].buffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING);
}

EffectBufferStatus effectBufferStatus(int buffer) {
    if (mode == Mode::software) return softwareVoices::effectBufferStatus(buffer);
    if (!valid(buffer)) return EffectBufferStatus{false, -1, 0, 0, 0};
    const NativeBuffer& b = buffers[buffer];
    return EffectBufferStatus{true, b.clip, b.frequency, b.attenuation, b.plays};
}

// Counts occupied slots, so duplicates are included whether or not they are sounding.
int effectBufferCount() {
    if (mode == Mode::software) return softwareVoices::effectBufferCount();
    int n = 0;
    for (const NativeBuffer& b : buffers) n += b.buffer != nullptr;
    return n;
}

// DirectSound mixes the native buffers itself.
void mixEffectVoices(float* stereo, int frames) {
    if (mode == Mode::software) softwareVoices::mixEffectVoices(stereo, frames);
}
