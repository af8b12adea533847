#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/module_stream.h"
#include "audio/music_render.h"
#include "audio/xm_loader.h"
#include "platform/wav_file.h"
#include "screensaver/tools.h"

namespace {

// An hour is 635 MB of PCM, held in memory before it is written.
constexpr double maxSeconds = 3600.0;

bool readFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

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
        if (!readFile(options.moduleFile, file)) {
            std::fprintf(stderr, "kelvanto: cannot read %s\n", options.moduleFile.c_str());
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
    for (std::size_t done = 0; done < frames;) {
        int n = static_cast<int>(std::min<std::size_t>(frames - done, 1 << 20));
        renderMusicFrames(pcm.data() + 2 * done, n);
        done += static_cast<std::size_t>(n);
    }
    endMusicRender();
    releaseModule(module);
    if (!writeWav(options.outFile, pcm.data(), frames, 2, 44100)) {
        std::fprintf(stderr, "kelvanto: cannot write %s\n", options.outFile.c_str());
        return 1;
    }
    return 0;
}
