#pragma once
// The last stage of the sound wherever our own code adds the effects to the
// music (the SDL device, the page, the offline soundtracks): the sum is
// kept in float and a look-ahead peak limiter brings it back into 16 bits.
// Pile-ups of effects (eight ring-edge pieces knocked on one tick, four
// feet landing together) would otherwise clip; a single effect over the
// music stays below the threshold and passes untouched, and so does the
// music, whose own peaks stay below it too.
//
//   threshold  -1 dBFS (29,205): no output sample is ever above it
//   attack     2 ms: the gain reaches what a peak needs over the look-ahead
//              before the peak, so there is no overshoot and no clipped edge
//   release    exponential, 150 ms time constant, after the 2 ms hold of
//              the look-ahead; slow enough not to pump on a lone knock,
//              quick enough that the music is back at its level within half
//              a second of a pile-up
//   latency    the 2 ms look-ahead (88 frames at 44,100 Hz)
#include <cstdint>

constexpr int limiterLookAheadFrames = 88;
constexpr float limiterThreshold = 29205.0f;  // in 16-bit units
constexpr float limiterReleaseSeconds = 0.150f;

struct OutputLimiter {
    static constexpr int window = limiterLookAheadFrames + 1;
    float delayed[2 * limiterLookAheadFrames];  // the stereo input not yet sent
    // The smallest gain any frame of the window needs, as a queue of
    // falling values with the frame each came from.
    float needValue[window];
    std::uint64_t needFrame[window];
    int needFirst, needCount;
    double released;      // the held gain after the release (its small steps need double)
    float averaged[window];  // the released gains the output gain averages
    double averagedSum;
    int belowOne;         // entries of `averaged` below 1
    std::uint64_t frame;  // frames taken in so far
};

void resetOutputLimiter(OutputLimiter& limiter);

// Takes `frames` stereo frames of `in` (16-bit units, unbounded) and writes
// as many to `out`, limiterLookAheadFrames behind; silence comes out first.
// Blocks of any size give the same output as one long block.
void limitOutput(OutputLimiter& limiter, const float* in, std::int16_t* out, int frames);

// A device's or a render's block: `stereo` holds the music as 16-bit
// frames; the effect voices are added to it in float and the sum comes
// back limited, in place.
void mixEffectsAndLimit(OutputLimiter& limiter, std::int16_t* stereo, int frames);
