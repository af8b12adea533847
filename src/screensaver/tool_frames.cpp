/*
 * Runs the game offscreen for a set number of ticks and saves evenly spaced ones as PNGs, with an
 * optional soundtrack. Sound is gathered on each tick, drawn or not, and goes to its file only
 * after the last frame is saved, so a failed frame ends the run with no soundtrack written.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "platform/file_read.h"
#include "platform/image_file.h"
#include "platform/window.h"
#include "render/device.h"
#include "screensaver/frames_soundtrack.h"
#include "screensaver/offscreen_tool.h"
#include "screensaver/progress_bar.h"
#include "screensaver/tools.h"
#include "shell/startup.h"

namespace {

std::string frameFileName(const std::string& directory, int index) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", index);
    return pathInDirectory(directory, name);
}

}  // namespace

// The saver at full frame rate, every K-th frame written as the next
// numbered PNG.
int runFramesTool(const Options& options) {
    if (!makeOutputDirectory(options.path.c_str())) {
        std::fprintf(stderr, "kelvanto: cannot create directory %s\n", options.path.c_str());
        return 1;
    }
    if (!startOffscreenTool(options)) return 1;
    FramesSoundtrack track;
    bool withSound = !options.wavFile.empty();
    track.keepMusic = !options.musicWavFile.empty();
    if (withSound && !beginSoundtrack(track)) {
        std::fprintf(stderr, "kelvanto: cannot set up the sound for %s\n", options.wavFile.c_str());
        closeWindow();
        return 1;
    }
    // Zero or a negative value means each tick is drawn, which also keeps the modulo below from
    // dividing by zero.
    int every = options.every > 0 ? options.every : 1;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(deviceWidth) * deviceHeight);
    int written = 0;
    ProgressBar progress;
    beginProgress(progress, options.ticks);
    for (std::int64_t tick = 1; tick <= options.ticks; ++tick) {
        // With every = 3 and 10 ticks, ticks 3, 6 and 9 become frame-000000 to frame-000002; tick
        // 10 still runs but is not saved.
        bool draw = tick % every == 0;
        runToolTick(draw);
        if (withSound) soundtrackTick(track);
        advanceProgress(progress, tick);
        if (!draw) continue;
        // Numbered by frames written, not by tick, so the sequence has no gaps.
        std::string path = frameFileName(options.path, written);
        if (!readFrame(pixels.data()) || !writePng(path, pixels.data(), deviceWidth, deviceHeight, false)) {
            endProgress(progress);
            std::fprintf(stderr, "kelvanto: cannot write %s\n", path.c_str());
            closeWindow();
            return 1;
        }
        ++written;
    }
    endProgress(progress);
    closeWindow();
    // Receives the name for the error message, since the sound can go to two files.
    std::string unwritten;
    if (withSound && !writeSoundtrack(track, options.wavFile, options.musicWavFile, &unwritten)) {
        std::fprintf(stderr, "kelvanto: cannot write %s\n", unwritten.c_str());
        return 1;
    }
    return 0;
}
