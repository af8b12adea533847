#include <atomic>
#include <cfenv>
#include <cmath>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>

#include "audio/mixer.h"
#include "audio/module_stream.h"
#include "audio/xm_loader.h"
#include "audio/xm_player.h"
#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/music_ring.h"
#include "platform/thread_priority.h"

namespace {

// The handshake with the music thread. Atomics, not plain bytes: the
// stopping thread must see the renderer's flags, and the renderer the stop.
std::atomic<bool> stopFlag{false};
std::atomic<bool> busyFlag{false};
std::atomic<bool> exitedFlag{true};
ThreadHandle musicThread;
constexpr std::size_t musicThreadStackBytes = 8388608;

// About 99 chunks (two seconds) are queued ahead of what is heard, so
// looking once a chunk's length (20 ms) keeps the ring as full as looking
// four times as often would, for a quarter of the wake-ups.
constexpr auto pollInterval = std::chrono::milliseconds(20);

// The pause between looks, which a stop ends at once: the game thread
// restarting the music at a bout's start does not wait out the pause.
// Never destroyed: the thread still pauses on them while the process exits,
// and destroying a condition variable that a thread waits on holds the exit
// until the waiter lets go of it, seconds on a busy machine (a saver that
// lingers after the key that ended it).
std::mutex& pauseMutex = *new std::mutex;
std::condition_variable& pauseEnds = *new std::condition_variable;
constexpr std::size_t mixBufferSpare = 256;
constexpr std::size_t mixBufferAlignment = 16;

int playingChunk() {
    std::uint64_t frames = musicRingPlayedBytes() / 4;
    return static_cast<int>(frames % static_cast<std::uint64_t>(mixer.ringFrames)) / mixer.chunkFrames;
}

void runMusicThread(void*) {
    std::fesetround(FE_TONEAREST);
    raiseCurrentThreadPriority();
    while (!stopFlag.load()) {
        renderPlayedChunks();
        std::unique_lock<std::mutex> lock(pauseMutex);
        pauseEnds.wait_for(lock, pollInterval, [] { return stopFlag.load(); });
    }
    exitedFlag.store(true);
}

void releaseRing() {
    detachMusicRing();
    delete[] mixer.ring;
    mixer.ring = nullptr;
}

void allocateBuffers() {
    mixer.ring = new std::int16_t[static_cast<std::size_t>(mixer.ringFrames) * 2]();
    std::size_t bytes = sizeof(float) * 2 * static_cast<std::size_t>(mixer.ringFrames) + mixBufferSpare;
    mixer.mixBuffer = static_cast<float*>(::operator new(bytes, std::align_val_t{mixBufferAlignment}));
    std::memset(mixer.mixBuffer, 0, bytes);
}

void releaseMixBuffer() {
    if (mixer.mixBuffer) ::operator delete(mixer.mixBuffer, std::align_val_t{mixBufferAlignment});
    mixer.mixBuffer = nullptr;
}

}  // namespace

// The chunk being played is never touched, so about 99 chunks are always
// queued.
void renderPlayedChunks() {
    if (!mixer.module) return;
    int playChunk = playingChunk();
    while (mixer.writeIndex != playChunk && !stopFlag.load()) {
        busyFlag.store(true);
        renderChunk();
        busyFlag.store(false);
    }
}

bool openOutput(int rate) {
    if (!moduleStreamInstalled()) return false;
    if (mixer.deviceOpen) closeOutput();
    if (rate != audioOutputRate || !openAudioDevice()) return false;
    mixer.deviceOpen = true;
    setUpMixer(rate);
    mixer.ringGain = static_cast<float>(std::pow(10.0, -deviceHeadroomHundredths() / 2000.0));
    return true;
}

// The device itself stays open: the sound effects play through it too.
void closeOutput() {
    stopPlayback();  // never free the ring under a running renderer
    releaseRing();
    mixer.deviceOpen = false;
}

bool preparePlayback(XmModule* module, int orderPosition) {
    if (!module) return false;
    stopPlayback();
    resetSong(*module, orderPosition);
    setBpm(*module, module->defaultBpm);
    for (int i = 0; i < maxPlayerChannels; ++i) xmPlayer.channels[i].voice = i;
    mixer.module = module;
    xmPlayer.module = module;
    releaseRing();
    allocateBuffers();
    mixer.writeIndex = 0;
    return true;
}

bool startPlayback(XmModule* module, int orderPosition) {
    if (!preparePlayback(module, orderPosition)) return false;
    do renderChunk();
    while (mixer.writeIndex != 0);
    attachMusicRing(mixer.ring, mixer.ringFrames);
    stopFlag.store(false);
    // Cleared before the thread exists: a stop that comes before the thread
    // has run its first line must still wait for it.
    exitedFlag.store(false);
    // Without threads the host's frame loop calls renderPlayedChunks.
    if (!startThread(runMusicThread, nullptr, musicThreadStackBytes, false, &musicThread)) exitedFlag.store(true);
    return true;
}

void stopPlayback() {
    {
        // Under the lock, so a thread between its look at the flag and its
        // wait cannot miss the notice.
        std::lock_guard<std::mutex> lock(pauseMutex);
        stopFlag.store(true);
    }
    pauseEnds.notify_all();
    while (busyFlag.load()) std::this_thread::yield();
    if (musicThread.valid) {
        while (!exitedFlag.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        joinThread(musicThread);
    }
    releaseMixBuffer();
    mixer.module = nullptr;
    xmPlayer.module = nullptr;
}

void freeModule(XmModule* module) {
    while (busyFlag.load()) std::this_thread::yield();
    stopPlayback();
    releaseModule(module);
}
