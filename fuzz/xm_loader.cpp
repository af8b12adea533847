// Any bytes through the module loader, and whatever it accepts through the
// player and mixer for two seconds of music: no crash, no read outside a
// buffer, no allocation a lying header asks for. Faults of the mixer show
// only once loops and offsets have run for a while, so the work is capped by
// frames rendered, never by time.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "audio/module_stream.h"
#include "audio/music_render.h"
#include "audio/xm_loader.h"

namespace {

constexpr int renderedFrames = 2 * 44100;
constexpr int framesPerCall = 4096;
std::int16_t pcm[2 * framesPerCall];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    installMemoryModuleStream(data, size);
    const char* failure = nullptr;
    XmModule* module = loadModule("fuzz.xm", &failure);
    if (!module) return 0;
    int order = size > 0 ? data[size - 1] : 0;
    if (beginMusicRender(module, order)) {
        for (int done = 0; done < renderedFrames; done += framesPerCall)
            renderMusicFrames(pcm, std::min(framesPerCall, renderedFrames - done));
    }
    endMusicRender();
    releaseModule(module);
    return 0;
}
