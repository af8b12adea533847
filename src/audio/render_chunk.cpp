#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/mix_kernels.h"
#include "audio/mixer.h"

// The tick handler runs whenever the samples of the previous tick are done,
// before the first frame of a new tick, so the song advances with the
// rendered audio. samplesPerTick is read after the handler: a BPM change on
// this tick already counts.
void renderChunk() {
    XmModule& module = *mixer.module;
    int frames = mixer.chunkFrames;
    float* section = mixer.mixBuffer + static_cast<std::size_t>(mixer.writeIndex) * frames * 2;
    std::memset(section, 0, sizeof(float) * frames * 2);
    int left = module.samplesLeft;
    int done = 0;
    while (done < frames) {
        if (left == 0) {
            module.tickHandler(module);
            left = module.samplesPerTick;
        }
        int n = std::min(frames - done, left);
        mixVoices(section + 2 * done, n);
        left -= n;
        done += n;
    }
    module.samplesLeft = left;
    // Rounded in the thread's current rounding mode, then clamped: loud
    // passages saturate instead of wrapping.
    convertToPcm(section, mixer.ring + static_cast<std::size_t>(mixer.writeIndex) * frames * 2, frames * 2,
                 mixer.ringGain);
    mixer.writeIndex = (mixer.writeIndex + 1) % mixer.chunkCount;
}
