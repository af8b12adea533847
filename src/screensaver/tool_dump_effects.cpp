#include <cstdio>
#include <string>

#include "audio/effect_image.h"
#include "audio/effect_images.h"
#include "platform/wav_file.h"
#include "platform/file_read.h"
#include "screensaver/tools.h"

// Decodes the built-in effect samples exactly as the set-up does and writes
// each as 16-bit mono PCM at its own rate.
int runDumpEffectsTool(const Options& options) {
    makeOutputDirectory(options.path.c_str());
    static std::int16_t pcm[maxEffectFrames];
    for (int sample = 0; sample < effectSampleCount; ++sample) {
        EffectImage image = builtinEffectImage(sample);
        int frames = 0, rate = 0;
        EffectImageError e = decodeEffectImage(image.bytes, image.size, pcm, &frames, &rate);
        if (e != EffectImageError::none) {
            std::fprintf(stderr, "kelvanto: effect %d: %s\n", sample, effectImageErrorText(e));
            return 1;
        }
        std::string path = options.path + "/effect-" + std::to_string(sample) + ".wav";
        if (!writeWav(path, pcm, frames, 1, rate)) {
            std::fprintf(stderr, "kelvanto: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
