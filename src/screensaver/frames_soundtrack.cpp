/*
 * Renders a run's sound tick by tick without a sound device. beginSoundtrack loads the effects and
 * starts the music; each soundtrackTick compares the bout's globals with the values kept from the
 * tick before, restarts the music on a change, and appends its samples. writeSoundtrack stops the
 * audio and saves what was collected.
 */
#include "screensaver/frames_soundtrack.h"

#include "audio/effect_images.h"
#include "audio/mixer.h"
#include "audio/module_stream.h"
#include "audio/music_control.h"
#include "audio/music_render.h"
#include "audio/sound_effects.h"
#include "audio/xm_loader.h"
#include "platform/audio_device.h"
#include "platform/effect_voices.h"
#include "platform/output_limiter.h"
#include "platform/wav_file.h"
#include "shell/game_state.h"

namespace {

// The order positions the bout flow restarts the music at (its calls of
// restartMusic): a bout's set-up and its decision. The tool runs without a
// sound device, so it follows those moments itself.
constexpr int boutSetUpOrder = static_cast<int>(SongPosition::BoutSetUp);
constexpr int boutDecidedOrder = static_cast<int>(SongPosition::BoutDecided);
constexpr int ticksPerSecond = 120;

XmModule* trackModule = nullptr;

// The render is ended before its module is freed. A failed load leaves trackModule null, so
// nothing is freed twice later.
bool restartTrackMusic(int orderPosition) {
    if (trackModule != nullptr) {
        endMusicRender();
        freeModule(trackModule);
    }
    trackModule = loadModule("f.xm");
    return trackModule != nullptr && beginMusicRender(trackModule, orderPosition);
}

}  // namespace

bool beginSoundtrack(FramesSoundtrack& track) {
    EffectImage images[effectSampleCount];
    for (int sample = 0; sample < effectSampleCount; ++sample) images[sample] = builtinEffectImage(sample);
    if (!loadSoundEffects(EffectOutput::offline, images)) return false;
    installBuiltinModuleStream();
    // Failing music does not fail the set-up: the track goes on with the effects alone.
    track.musicOn = restartTrackMusic(boutSetUpOrder);
    track.lastGameState = GameState;
    track.lastBoutFrames = boutFrames;
    resetOutputLimiter(track.limiter);
    return true;
}

void soundtrackTick(FramesSoundtrack& track) {
    // The frame count falls only when it has been restarted, which marks a new bout; that wins
    // over a decision seen in the same tick.
    bool newBout = boutFrames < track.lastBoutFrames;
    bool decided = GameState == BoutPhase::Decided && track.lastGameState != BoutPhase::Decided && !newBout;
    if (newBout) track.musicOn = restartTrackMusic(boutSetUpOrder);
    else if (decided) track.musicOn = restartTrackMusic(boutDecidedOrder);
    track.lastGameState = GameState;
    track.lastBoutFrames = boutFrames;

    // 367.5 frames a tick: whole frames up to the tick's end.
    std::int64_t end = (track.ticks + 1) * audioOutputRate / ticksPerSecond;
    // Both ends come from the tick number, not from a running sum, so rounding never builds up:
    // tick 0 covers frames 0 to 367, tick 1 goes on to 735, giving 367 and then 368 frames.
    std::int64_t begin = track.ticks * audioOutputRate / ticksPerSecond;
    int frames = static_cast<int>(end - begin);
    std::size_t at = track.samples.size();
    // Two samples a frame, zeroed so that a tick without music is silence for the effects to mix
    // into.
    track.samples.resize(at + 2 * static_cast<std::size_t>(frames), 0);
    if (track.musicOn) renderMusicFrames(track.samples.data() + at, frames);
    // Copied before the next call mixes the effects into the same samples.
    if (track.keepMusic) track.music.insert(track.music.end(), track.samples.begin() + at, track.samples.end());
    mixEffectsAndLimit(track.limiter, track.samples.data() + at, frames);
    ++track.ticks;
}

void endSoundtrack() {
    if (trackModule != nullptr) {
        endMusicRender();
        freeModule(trackModule);
        trackModule = nullptr;
    }
    shutdownSoundEffects();
}

bool writeSoundtrack(FramesSoundtrack& track, const std::string& path, const std::string& musicPath,
                     std::string* unwritten) {
    endSoundtrack();
    // The music goes first; if it cannot be written, the mix is not attempted. Sizes are halved
    // because a stereo frame is two samples.
    if (!musicPath.empty() && !writeWav(musicPath, track.music.data(), track.music.size() / 2, 2, audioOutputRate)) {
        *unwritten = musicPath;
        return false;
    }
    if (writeWav(path, track.samples.data(), track.samples.size() / 2, 2, audioOutputRate)) return true;
    *unwritten = path;
    return false;
}
