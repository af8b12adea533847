// Any bytes through the module loader, and whatever it accepts through the
// player and mixer for a moment: no crash, no read outside a buffer, no
// allocation a lying header asks for.
#include <cstddef>
#include <cstdint>

#include "audio/module_stream.h"
#include "audio/music_render.h"
#include "audio/xm_loader.h"

namespace {

constexpr int renderedFrames = 4096;
std::int16_t pcm[2 * renderedFrames];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    installMemoryModuleStream(data, size);
    const char* failure = nullptr;
    XmModule* module = loadModule("fuzz.xm", &failure);
    if (!module) return 0;
    int order = size > 0 ? data[size - 1] : 0;
    if (beginMusicRender(module, order)) renderMusicFrames(pcm, renderedFrames);
    endMusicRender();
    releaseModule(module);
    return 0;
}
