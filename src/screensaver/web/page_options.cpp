#include "screensaver/web/page_options.h"

#include <emscripten.h>

#include <cstdlib>

#include "settings/detail_levels.h"
#include "shell/game_state.h"

namespace {

// The parameter as a whole decimal number in [low, high], or -1 (absent or
// not such a number: the stored choice then stands).
EM_JS(double, urlNumber, (const char* name, double low, double high), {
    const text = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (text === null || !/^[0-9]{1,10}$/.test(text)) return -1;
    const value = Number(text);
    return value >= low && value <= high ? value : -1;
});

EM_JS(int, urlHas, (const char* name), { return new URLSearchParams(location.search).has(UTF8ToString(name)) ? 1 : 0; });

// A still is one bout's tick: a bout ends by its tick limit at the latest,
// and a link asking for a million ticks would hold the page for minutes.
constexpr double maxStillTick = boutTickLimit < 100000 ? boutTickLimit : 100000;

}  // namespace

PageOptions readPageOptions() {
    PageOptions options;
    options.detail = static_cast<int>(urlNumber("detail", 0, highestDetailLevel));
    options.sound = static_cast<int>(urlNumber("sound", 0, 1));
    double seed = urlNumber("seed", 0, 4294967295.0);
    if (seed >= 0) {
        options.seedGiven = true;
        options.seed = static_cast<std::uint32_t>(seed);
    }
    options.still = static_cast<int>(urlNumber("still", 0, maxStillTick));
    options.stillRefused = options.still < 0 && urlHas("still");
    double fps = urlNumber("fps", 0, 1000);
    if (fps > 0) options.maxFps = static_cast<int>(fps);
    return options;
}
