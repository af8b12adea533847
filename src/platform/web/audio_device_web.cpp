#include "platform/audio_device.h"

#include <emscripten.h>

#include <cstring>

#include "platform/effect_voices.h"
#include "platform/music_ring.h"
#include "platform/output_limiter.h"
#include "platform/portable/ring_copy.h"
#include "platform/web/web_audio.h"

// The device is the page's AudioWorklet (audio-worklet.js). Everything runs
// on the one thread, so the ring needs no lock: the frame loop copies from
// it here and the music renderer refills it right after.

namespace {

bool deviceOpen = false;
const std::int16_t* ring = nullptr;
int ringFrames = 0;
std::uint64_t playedBytes = 0;

constexpr int bytesPerFrame = 4;
constexpr int maxPumpFrames = 65536;  // more than the longest queue
std::int16_t block[maxPumpFrames * 2];
OutputLimiter limiter;

void copyRing(std::int16_t* out, int frames) {
    copyFromRing(ring, ringFrames, playedBytes / bytesPerFrame, out, frames);
    playedBytes += static_cast<std::uint64_t>(frames) * bytesPerFrame;
}

}  // namespace

// How many frames to hand over now: what keeps the worklet's queue at its
// target once the sound runs; before that, the time passed since the last
// call, so that silent effects still end on time. The worklet's count is
// extrapolated by the audio clock: its messages arrive only between frames.
EM_JS(int, wantedAudioFrames, (int capacity), {
    const a = Module.webAudio;
    const now = performance.now();
    let wanted;
    if (a && a.running) {
        // A slow page (a software renderer) keeps more queued: two and a
        // half of its slowest recent frames, between 0.2 and 1 s.
        const frame = a.lastPump ? now - a.lastPump : 0;
        a.lastPump = now;
        a.slowFrame = Math.max(frame, a.slowFrame * 0.98);
        a.targetFrames = Math.round(44.1 * Math.min(1000, Math.max(200, 2.5 * a.slowFrame)));
        const played = Math.min(a.sentFrames, a.playedFrames + (a.ctx.currentTime - a.playedAt) * 44100);
        wanted = Math.round(a.targetFrames - (a.sentFrames - played));
    } else {
        const last = Module.lastSilentPump || now;
        wanted = Math.round((now - last) * 44.1);
        Module.lastSilentPump = now;
    }
    return Math.max(0, Math.min(capacity, wanted));
});

EM_JS(int, audioRunning, (), { return Module.webAudio && Module.webAudio.running ? 1 : 0; });

EM_JS(void, postAudioBlock, (const std::int16_t* samples, int frames), {
    const a = Module.webAudio;
    const copy = new Int16Array(HEAP16.buffer, samples, frames * 2).slice();
    a.sentFrames += frames;
    a.node.port.postMessage(copy, [copy.buffer]);
});

EM_JS(void, createAudioContext, (), {
    if (Module.webAudio) return;
    let ctx;
    try {
        ctx = new AudioContext({sampleRate: 44100, latencyHint: "playback"});
    } catch (e) {
        ctx = new AudioContext();  // the worklet resamples
    }
    // A fifth of a second ahead at least; the effects come that much after
    // their cause.
    const a = {ctx: ctx, node: null, running: false, sentFrames: 0, playedFrames: 0, playedAt: 0, received: 0,
               nonSilent: 0, underruns: 0, targetFrames: Math.round(44100 * 0.2), lastPump: 0, slowFrame: 0};
    Module.webAudio = a;
    ctx.resume();
    ctx.audioWorklet.addModule(Module.locateFile ? Module.locateFile("audio-worklet.js") : "audio-worklet.js").then(() => {
        a.node = new AudioWorkletNode(ctx, "kelvanto-output", {numberOfInputs: 0, outputChannelCount: [2]});
        a.node.port.onmessage = (event) => {
            const m = event.data;
            a.playedFrames = m.played;
            a.playedAt = m.time;
            a.received = m.received;
            a.nonSilent = m.nonSilent;
            a.underruns = m.underruns;
            a.peak = m.peak;
            a.fullScale = m.fullScale;
            a.squares = m.squares;
            a.samples = m.samples;
        };
        a.node.connect(ctx.destination);
        a.running = ctx.state === "running";
        ctx.onstatechange = () => { a.running = ctx.state === "running" && a.node !== null; };
        if (Module.onAudioStarted) Module.onAudioStarted();
    }).catch((e) => console.warn("kelvanto: no sound: " + e));
});

// The effects are summed and limited in pumpAudioOutput.
int deviceHeadroomHundredths() { return 0; }

bool openAudioDevice() {
    if (!deviceOpen) resetOutputLimiter(limiter);
    deviceOpen = true;
    return true;
}

void closeAudioDevice() {
    deviceOpen = false;
    ring = nullptr;
}

void attachMusicRing(const std::int16_t* frames, int frameCount) {
    if (!deviceOpen) return;
    ring = frames;
    ringFrames = frameCount;
    playedBytes = 0;
}

void detachMusicRing() {
    ring = nullptr;
    ringFrames = 0;
}

std::uint64_t musicRingPlayedBytes() { return playedBytes; }

void startWebAudio() {
    if (deviceOpen) createAudioContext();
}

// The audio worklet gets what it needs to stay a little ahead: music from
// the ring, then the effect voices on the same block. Before the sound has
// started the effects are mixed and dropped, so they finish as they would.
void pumpAudioDevice() {
    if (!deviceOpen) return;
    int frames = wantedAudioFrames(maxPumpFrames);
    if (frames == 0) return;
    bool running = audioRunning() != 0;
    // The music waits for the sound to start; the effects run on the clock.
    if (running && ring && ringFrames > 0) copyRing(block, frames);
    else std::memset(block, 0, sizeof(std::int16_t) * 2 * static_cast<std::size_t>(frames));
    mixEffectsAndLimit(limiter, block, frames);
    if (running) postAudioBlock(block, frames);
}
