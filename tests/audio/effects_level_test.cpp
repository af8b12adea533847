#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "audio/effect_image.h"
#include "audio/effect_images.h"
#include "audio/module_stream.h"
#include "audio/music_render.h"
#include "audio/xm_loader.h"

namespace {

constexpr int rate = 44100;

// The music as a bout plays it: a minute from each position the bout flow
// starts it at (a bout's set-up, its decision).
double musicRms() {
    installBuiltinModuleStream();
    double squares = 0;
    std::size_t count = 0;
    for (int order : {6, 9}) {
        XmModule* module = loadModule("f.xm");
        if (!module) return 0;
        std::vector<std::int16_t> pcm(2 * 60 * rate);
        beginMusicRender(module, order);
        renderMusicFrames(pcm.data(), 60 * rate);
        endMusicRender();
        releaseModule(module);
        for (std::int16_t v : pcm) squares += double(v) * v;
        count += pcm.size();
    }
    return std::sqrt(squares / count);
}

}  // namespace

// Every effect can be heard over the music: played at volume 1 it peaks at
// least at the music's RMS level, the ring-edge knock and the shatter too.
TEST(EffectsLevel, EveryEffectAtVolumeOnePeaksAtLeastAtTheMusicsRms) {
    double rms = musicRms();
    ASSERT_GT(rms, 1000) << "the music plays";
    static std::int16_t pcm[maxEffectFrames];
    for (int sample = 0; sample < effectSampleCount; ++sample) {
        SCOPED_TRACE(sample);
        EffectImage image = builtinEffectImage(sample);
        int frames = 0, sampleRate = 0;
        ASSERT_EQ(decodeEffectImage(image.bytes, image.size, pcm, &frames, &sampleRate), EffectImageError::none);
        int peak = 0;
        for (int i = 0; i < frames; ++i) peak = std::max(peak, std::abs(int(pcm[i])));
        EXPECT_GE(peak, rms) << "peak " << 20 * std::log10(peak / rms) << " dB against the music's RMS";
    }
}
