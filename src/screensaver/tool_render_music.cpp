#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/module_stream.h"
#include "audio/music_render.h"
#include "audio/xm_loader.h"
#include "platform/wav_file.h"
#include "screensaver/progress_bar.h"
#include "screensaver/tools.h"

namespace {

// An hour is 635 MB of PCM, held in memory before it is written.
constexpr double maxSeconds = 3600.0;
// Far above any module a tracker writes (the format's own limits allow
// about this much sample data in practice); a bigger file is not one.
constexpr std::size_t maxModuleBytes = 64u << 20;

}  // namespace

// Renders the built-in module, or the given XM file, from an order position
// through the system's own player and mixer, as fast as the machine allows.
int runRenderMusicTool(const Options& options) {
    if (!(options.seconds >= 0.0 && options.seconds <= maxSeconds)) {
        std::fprintf(stderr, "kelvanto: --render-music: SECONDS must be between 0 and %.0f\n", maxSeconds);
        return 2;
    }
    std::vector<std::uint8_t> file;
    std::string name = "the built-in module";
    if (!options.moduleFile.empty()) {
        name = options.moduleFile;
        FileReadStatus status = readRegularFile(options.moduleFile.c_str(), maxModuleBytes, file);
        if (status == FileReadStatus::tooLarge) {
            std::fprintf(stderr, "kelvanto: %s cannot be played: larger than 64 MiB\n", name.c_str());
            return 1;
        }
        if (status != FileReadStatus::ok) {
            reportUnreadable("", options.moduleFile, status);
            return 2;
        }
        installMemoryModuleStream(file.data(), file.size());
    } else {
        installBuiltinModuleStream();
    }
    const char* failure = nullptr;
    XmModule* module = loadModule(name.c_str(), &failure);
    if (!module) {
        std::fprintf(stderr, "kelvanto: %s cannot be played: %s\n", name.c_str(), failure ? failure : "unknown reason");
        return 1;
    }
    auto frames = static_cast<std::size_t>(std::llround(options.seconds * 44100.0));
    std::vector<std::int16_t> pcm(2 * frames);
    beginMusicRender(module, options.order);
    ProgressBar progress;
    beginProgress(progress, static_cast<std::int64_t>(frames));
    // A tenth of a second at a time, for the progress line; the render is
    // the same however it is cut.
    for (std::size_t done = 0; done < frames;) {
        int n = static_cast<int>(std::min<std::size_t>(frames - done, 4410));
        renderMusicFrames(pcm.data() + 2 * done, n);
        done += static_cast<std::size_t>(n);
        advanceProgress(progress, static_cast<std::int64_t>(done));
    }
    endProgress(progress);
    endMusicRender();
    releaseModule(module);
    if (!writeWav(options.outFile, pcm.data(), frames, 2, 44100)) {
        std::fprintf(stderr, "kelvanto: cannot write %s\n", options.outFile.c_str());
        return 1;
    }
    return 0;
}
