/*
 * Compares the fast mixing loops with a plain one-frame-at-a-time version and checks the
 * conversion to 16-bit output. Both mixers get the same noise, start position and gains, and must
 * leave identical floats, positions and gains behind. Equality is exact, so a kernel that adds or
 * multiplies in another order fails even if the difference cannot be heard.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <random>
#include <vector>

#include "audio/mix_kernels.h"

namespace {

struct KernelRun {
    std::uint64_t start, step;
    int frames;
};

// The fixed seed gives the same values in every run, and they span the full 16-bit range.
std::vector<std::int16_t> noise(int n) {
    std::mt19937 random(7);
    std::vector<std::int16_t> v(n);
    for (auto& x : v) x = static_cast<std::int16_t>(random() % 65536 - 32768);
    return v;
}

// The frame-at-a-time rule the mixer is defined by.
void referenceMix(const std::int16_t* data, std::uint64_t& p, std::uint64_t step, float& a, float& b, float da,
                  float db, float* out, int frames) {
    // Gains move after the frame is written, so the first frame uses the starting values. `b`
    // drives the left value and `a` the right, and both are added to what `out` already holds.
    for (int k = 0; k < frames; ++k) {
        float v = interpolateSample(data, p);
        out[2 * k] += v * b;
        out[2 * k + 1] += v * a;
        a += da;
        b += db;
        p += step;
    }
}

}  // namespace

// The several-frames-a-pass loops must give the frame-at-a-time floats bit
// for bit, forward and backward, for any frame count and fraction.
TEST(MixerKernels, MatchTheFrameByFrameRule) {
    std::vector<std::int16_t> data = noise(5000);
    // Positions and steps are 32.32 fixed point: 0x180000000 is 1.5 samples a frame, and the step
    // written as 0 minus a value wraps around to run backward. Counts such as 1, 7 and 883 leave
    // frames over after full groups, and a fraction of 0xffffffff carries into the next sample on
    // the first step.
    const KernelRun runs[] = {{std::uint64_t{10} << 32, 814485521u, 1}, {(std::uint64_t{100} << 32) + 12345, 814485521u, 7},
                        {std::uint64_t{7} << 32, 0x180000000u, 884},  {(std::uint64_t{2000} << 32) | 0xffffffffu, 3u, 130},
                        {std::uint64_t{4000} << 32, 0 - 0x12345678ull, 883}, {std::uint64_t{50} << 32, std::uint64_t{3} << 32, 401}};
    for (const KernelRun& r : runs) {
        std::vector<float> base(2 * r.frames);
        // A non-zero start shows that the kernels add to the buffer and do not overwrite it.
        for (int k = 0; k < 2 * r.frames; ++k) base[k] = static_cast<float>(k % 17) * 3.25f - 20.0f;

        std::vector<float> steady = base, expected = base;
        std::uint64_t p = r.start, q = r.start;
        float a = 0.37f, b = 0.11f, ra = a, rb = b;
        mixSteady(data.data(), p, r.step, a, b, steady.data(), r.frames);
        referenceMix(data.data(), q, r.step, ra, rb, 0.0f, 0.0f, expected.data(), r.frames);
        EXPECT_EQ(p, q);
        EXPECT_EQ(steady, expected) << r.frames;

        std::vector<float> ramp = base;
        expected = base;
        p = q = r.start;
        a = ra = 0.0f;
        b = rb = 0.498f;
        float da = 0.0039062f / 128, db = -0.0031f / 128;
        mixRamp(data.data(), p, r.step, a, b, da, db, ramp.data(), r.frames);
        referenceMix(data.data(), q, r.step, ra, rb, da, db, expected.data(), r.frames);
        EXPECT_EQ(p, q);
        // The gains are carried into the next call, so they must match as exactly as the sound
        // does.
        EXPECT_EQ(a, ra);
        EXPECT_EQ(b, rb);
        EXPECT_EQ(ramp, expected) << r.frames;
    }
}

TEST(MixerKernels, ConversionRoundsInTheModeAndSaturates) {
    const float mixed[] = {0.5f, 1.5f, -0.5f, -1.5f, 2.4f, -2.6f, 32767.4f, 32767.6f,
                           40000.0f, -32768.4f, -32769.0f, -1e9f, 1e9f, 100.5f, -100.5f, 7.0f, 3.5f};
    const int n = sizeof mixed / sizeof mixed[0];
    struct Case {
        int mode;
        std::int16_t expected[n];
    };
    // To nearest, halves go to the even neighbour: 0.5 becomes 0 but 1.5 becomes 2. Downward, -0.5
    // becomes -1 and 3.5 becomes 3.
    const Case cases[] = {
        {FE_TONEAREST, {0, 2, 0, -2, 2, -3, 32767, 32767, 32767, -32768, -32768, -32768, 32767, 100, -100, 7, 4}},
        {FE_DOWNWARD, {0, 1, -1, -2, 2, -3, 32767, 32767, 32767, -32768, -32768, -32768, 32767, 100, -101, 7, 3}},
    };
    for (const Case& c : cases) {
        std::int16_t out[n];
        int saved = std::fegetround();
        std::fesetround(c.mode);
        convertToPcm(mixed, out, n);
        // The old mode returns before the checks, so neither they nor later tests run under a
        // changed rounding mode.
        std::fesetround(saved);
        for (int k = 0; k < n; ++k) EXPECT_EQ(out[k], c.expected[k]) << "value " << mixed[k] << " mode " << c.mode;
    }
}
