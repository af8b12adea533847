#include "platform/output_limiter.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/audio_device.h"
#include "platform/effect_voices.h"

// Per frame: the gain the frame needs to stay at the threshold; the
// smallest such gain over the window (the frame leaving the delay and the
// look-ahead after it); that minimum released slowly upwards; the average
// of the released gains over the window, which ramps down ahead of a peak.
// Every gain averaged for the frame leaving the delay is at most the one
// that frame needs, so the average is too: no frame ends above the
// threshold, without any clipping.

namespace {

constexpr int window = OutputLimiter::window;
constexpr double releaseStep = 1.0 / (limiterReleaseSeconds * audioOutputRate);
// Below this distance the released gain is taken as having arrived (it
// moves a full-scale sample by less than half a step), so the gain comes
// back to exactly 1 and the music passes bit for bit again.
constexpr double arrived = 1.0 / 65536;

float neededGain(float left, float right) {
    float peak = std::max(std::fabs(left), std::fabs(right));
    return peak > limiterThreshold ? limiterThreshold / peak : 1.0f;
}

// The window's smallest needed gain, kept as a queue of increasing values
// (a frame whose need is no lower than a later one's can never be the
// minimum again).
float windowMinimum(OutputLimiter& l, float need) {
    while (l.needCount > 0 && l.needValue[(l.needFirst + l.needCount - 1) % window] >= need) --l.needCount;
    int last = (l.needFirst + l.needCount) % window;
    l.needValue[last] = need;
    l.needFrame[last] = l.frame;
    ++l.needCount;
    if (l.frame - l.needFrame[l.needFirst] >= static_cast<std::uint64_t>(window)) {
        l.needFirst = (l.needFirst + 1) % window;
        --l.needCount;
    }
    return l.needValue[l.needFirst];
}

float release(OutputLimiter& l, float held) {
    if (held <= l.released) l.released = held;
    else l.released += (held - l.released) * releaseStep;
    if (held - l.released < arrived) l.released = held;
    return static_cast<float>(l.released);
}

float windowAverage(OutputLimiter& l, float gain) {
    int at = static_cast<int>(l.frame % window);
    float leaving = l.averaged[at];
    l.belowOne += (gain < 1.0f) - (leaving < 1.0f);
    l.averaged[at] = gain;
    l.averagedSum += static_cast<double>(gain) - leaving;
    if (l.belowOne == 0) {
        l.averagedSum = window;  // no drift left over from the last reduction
        return 1.0f;
    }
    return static_cast<float>(l.averagedSum / window);
}

std::int16_t toPcm(float v) { return static_cast<std::int16_t>(std::clamp(std::lrint(v), -32768L, 32767L)); }

}  // namespace

void resetOutputLimiter(OutputLimiter& l) {
    std::fill(std::begin(l.delayed), std::end(l.delayed), 0.0f);
    l.needFirst = 0;
    l.needCount = 0;
    l.released = 1.0;
    std::fill(std::begin(l.averaged), std::end(l.averaged), 1.0f);
    l.averagedSum = window;
    l.belowOne = 0;
    l.frame = 0;
}

void limitOutput(OutputLimiter& l, const float* in, std::int16_t* out, int frames) {
    for (int k = 0; k < frames; ++k) {
        float left = in[2 * k], right = in[2 * k + 1];
        float need = neededGain(left, right);
        float gain = windowAverage(l, release(l, windowMinimum(l, need)));
        int at = static_cast<int>(l.frame % limiterLookAheadFrames);
        out[2 * k] = toPcm(l.delayed[2 * at] * gain);
        out[2 * k + 1] = toPcm(l.delayed[2 * at + 1] * gain);
        l.delayed[2 * at] = left;
        l.delayed[2 * at + 1] = right;
        ++l.frame;
    }
}

void mixEffectsAndLimit(OutputLimiter& limiter, std::int16_t* stereo, int frames) {
    constexpr int chunk = 512;
    float sum[2 * chunk];
    for (int done = 0; done < frames; done += chunk) {
        int n = std::min(chunk, frames - done);
        std::int16_t* block = stereo + 2 * done;
        for (int i = 0; i < 2 * n; ++i) sum[i] = block[i];
        mixEffectVoices(sum, n);
        limitOutput(limiter, sum, block, n);
    }
}
