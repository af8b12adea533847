#include "platform/audio_device.h"

#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/effect_voices.h"
#include "platform/music_ring.h"
#include "platform/output_limiter.h"
#include "platform/portable/ring_copy.h"
#include "platform/sound_claim.h"

namespace {

SDL_AudioDeviceID device = 0;

// Guarded by the device lock: the callback never sees a ring being replaced.
const std::int16_t* ring = nullptr;
int ringFrames = 0;

// The play position doubles as the hand-over of the ring's contents: the
// callback reads it before copying and adds to it afterwards, and the
// renderer reads it with a read-modify-write, so every chunk the renderer
// wrote before a poll is visible to the callback that later plays it, and
// no chunk is rewritten before the callback has copied it.
std::atomic<std::uint64_t> playedBytes{0};

constexpr int bytesPerFrame = 4;

void copyRing(std::int16_t* out, int frames) {
    std::uint64_t played = playedBytes.load(std::memory_order_acquire);
    copyFromRing(ring, ringFrames, played / bytesPerFrame, out, frames);
    playedBytes.fetch_add(static_cast<std::uint64_t>(frames) * bytesPerFrame, std::memory_order_acq_rel);
}

// The device thread's alone once the device runs.
OutputLimiter limiter;

// The music first, then the effects on the same block, then the limiter.
void deviceCallback(void*, Uint8* stream, int length) {
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    int frames = length / bytesPerFrame;
    if (ring && ringFrames > 0) copyRing(out, frames);
    else std::memset(stream, 0, static_cast<std::size_t>(length));
    mixEffectsAndLimit(limiter, out, frames);
}

bool openFailed = false;
std::string failedDriverChoice;

// The name the desktop's volume mixer shows, for the program and its one
// stream. Hints at default priority, so the environment still decides.
constexpr const char* streamName = "Kelvanto Dreams";

// ALSA reports every step of a failed probe on stderr (eight lines on a
// machine without a card) through its own error handler; the probe runs
// with a silent one, and one line of ours says what it means. SDL loads
// the library itself, so it is reached the same way.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void silentAlsaError(const char*, int, const char*, int, const char*, ...) {}

class QuietAlsa {
public:
    QuietAlsa() : library(dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) { setHandler(silentAlsaError); }
    ~QuietAlsa() {
        setHandler(nullptr);  // ALSA's own handler again
        if (library) dlclose(library);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    void setHandler(AlsaErrorHandler handler) {
        if (!library) return;
        using SetHandler = int (*)(AlsaErrorHandler);
        auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"));
        if (set) set(handler);
    }
    void* library;
};

bool failOpen(const std::string& driverChoice) {
    openFailed = true;
    failedDriverChoice = driverChoice;
    std::fprintf(stderr, "kelvanto: no sound device: playing silently\n");
    return false;
}

}  // namespace

// The effects are summed and limited in the callback.
int deviceHeadroomHundredths() { return 0; }

bool openAudioDevice() {
    if (device != 0) return true;
    if (!soundDeviceAllowed()) return false;  // another instance plays the user's soundtrack
    // Every bout restarts the music; on a machine without a sound device
    // each failed attempt costs the sound system's whole set-up and leaves a
    // little memory behind in it, so a failure is not retried until the
    // driver choice changes.
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    std::string driverChoice = driver ? driver : "";
    if (openFailed && driverChoice == failedDriverChoice) return false;
    openFailed = false;
    SDL_SetHintWithPriority(SDL_HINT_AUDIO_DEVICE_APP_NAME, streamName, SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, streamName, SDL_HINT_DEFAULT);
    QuietAlsa quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return failOpen(driverChoice);
    SDL_AudioSpec want = {};
    want.freq = audioOutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = deviceCallback;
    resetOutputLimiter(limiter);
    SDL_AudioSpec have = {};
    // No allowed changes: SDL converts if the hardware differs, so the
    // callback always fills 44,100 Hz 16-bit stereo.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return failOpen(driverChoice);
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void closeAudioDevice() {
    if (device == 0) return;
    SDL_CloseAudioDevice(device);
    device = 0;
    ring = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// SDL pulls every block from its own thread.
void pumpAudioDevice() {}

void attachMusicRing(const std::int16_t* frames, int frameCount) {
    if (device == 0) return;
    SDL_LockAudioDevice(device);
    ring = frames;
    ringFrames = frameCount;
    playedBytes.store(0, std::memory_order_release);
    SDL_UnlockAudioDevice(device);
}

void detachMusicRing() {
    if (device == 0) return;
    SDL_LockAudioDevice(device);
    ring = nullptr;
    ringFrames = 0;
    SDL_UnlockAudioDevice(device);
}

std::uint64_t musicRingPlayedBytes() { return playedBytes.fetch_add(0, std::memory_order_acq_rel); }
