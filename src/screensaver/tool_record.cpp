#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "platform/clip_file.h"
#include "platform/end_signals.h"
#include "platform/window.h"
#include "render/device.h"
#include "screensaver/frames_soundtrack.h"
#include "screensaver/offscreen_tool.h"
#include "screensaver/progress_bar.h"
#include "screensaver/record_clip.h"
#include "screensaver/tools.h"

namespace {

constexpr int ticksPerFrame = 2;  // 120 ticks a second, 60 frames
// Long enough for the tick under way to finish and the file to go.
constexpr int interruptGraceMs = 3000;

std::atomic<bool> interrupted{false};

void stopRecording() { interrupted = true; }

std::string failureText;

// "cannot record PATH: REASON", in the form of the clip file's own messages.
const char* showFailure(const std::string& path, const char* reason) {
    failureText = "cannot record " + path + ": " + reason;
    abandonClipFile();
    return failureText.c_str();
}

// The ticks of the clip: every tick is a rendered one for the game, every
// second one is drawn into the clip, and each brings its share of sound.
bool recordTicks(const std::string& path, std::int64_t ticks, FramesSoundtrack& track, const char** error) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(deviceWidth) * deviceHeight);
    ProgressBar progress;
    beginProgress(progress, ticks);
    bool ok = true;
    for (std::int64_t tick = 1; ok && tick <= ticks; ++tick) {
        bool draw = tick % ticksPerFrame == 0;
        runToolTick(draw);
        soundtrackTick(track);
        ok = writeClipSound(track.samples.data(), static_cast<int>(track.samples.size() / 2), error);
        track.samples.clear();
        if (ok && draw) {
            if (readFrame(pixels.data())) {
                ok = writeClipFrame(pixels.data(), error);
            } else {
                *error = showFailure(path, "the rendered frame cannot be read back");
                ok = false;
            }
        }
        if (ok && interrupted) {
            *error = showFailure(path, "interrupted (the unfinished file is removed)");
            ok = false;
        }
        advanceProgress(progress, tick);
    }
    endProgress(progress);
    return ok;
}

}  // namespace

// The saver at full frame rate on an offscreen context, every second tick
// a frame of the clip, with the music and effects of every tick.
int runRecordTool(const Options& options) {
    const char* error = nullptr;
    if (!clipRecordingAvailable(&error)) {
        std::fprintf(stderr, "kelvanto: %s\n", error);
        return 1;
    }
    ClipContainer container;
    if (!clipContainerFor(options.path, container)) {
        std::fprintf(stderr, "kelvanto: --record: %s must end in .mp4 (H.264) or .webm (VP9)\n", options.path.c_str());
        return 2;
    }
    std::int64_t frames = clipFrames(options.seconds);
    if (!(options.seconds <= longestClipSeconds) || frames < 1) {
        std::fprintf(stderr, "kelvanto: --record: --seconds must be between 1/60 and %.0f\n", longestClipSeconds);
        return 2;
    }
    if (options.width % 2 != 0 || options.height % 2 != 0) {
        std::fprintf(stderr, "kelvanto: --record: the size must be even in both directions, not %dx%d\n", options.width,
                     options.height);
        return 2;
    }
    // Before any thread exists (the offscreen driver starts some).
    watchEndSignals(stopRecording, interruptGraceMs);
    ClipRequest request;
    request.path = options.path.c_str();
    request.container = container;
    request.width = options.width;
    request.height = options.height;
    request.framesPerSecond = clipFramesPerSecond;
    request.soundRate = audioOutputRate;
    // The file first: a path that cannot be written fails before the show
    // is built.
    if (!openClipFile(request, &error)) {
        std::fprintf(stderr, "kelvanto: %s\n", error);
        return 1;
    }
    if (!startOffscreenTool(options)) {
        abandonClipFile();
        return 1;
    }
    FramesSoundtrack track;
    bool ok = false;
    if (deviceWidth != options.width || deviceHeight != options.height) {
        error = showFailure(options.path, "the offscreen context does not have the size asked for");
    } else if (!beginSoundtrack(track)) {
        error = showFailure(options.path, "the sound cannot be set up");
    } else {
        ok = recordTicks(options.path, frames * ticksPerFrame, track, &error);
        endSoundtrack();
    }
    closeWindow();
    if (ok) ok = finishClipFile(&error);
    if (!ok) {
        std::fprintf(stderr, "kelvanto: %s\n", error);
        return 1;
    }
    return 0;
}
