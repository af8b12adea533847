#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/output_limiter.h"

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double fullScale = 32767.0;
constexpr int rate = 44100;
constexpr int delay = limiterLookAheadFrames;

// Stereo frames, 16-bit units.
using Signal = std::vector<float>;

Signal silence(double seconds) { return Signal(2 * static_cast<std::size_t>(seconds * rate), 0.0f); }

// A chord standing for the music, peaking at `peak` of full scale.
void addMusic(Signal& s, double peak) {
    for (std::size_t k = 0; k < s.size() / 2; ++k) {
        double t = static_cast<double>(k) / rate;
        double v = (std::sin(2 * pi * 220 * t) + std::sin(2 * pi * 277 * t) + std::sin(2 * pi * 330 * t)) / 3;
        s[2 * k] += static_cast<float>(peak * fullScale * v);
        s[2 * k + 1] += static_cast<float>(peak * fullScale * v);
    }
}

// A knock: a low tone that starts at full strength and dies away.
void addKnock(Signal& s, double start, double peak) {
    std::size_t first = static_cast<std::size_t>(start * rate);
    for (std::size_t k = 0; k < 8000 && first + k < s.size() / 2; ++k) {
        double t = static_cast<double>(k) / rate;
        auto v = static_cast<float>(peak * fullScale * std::cos(2 * pi * 90 * t) * std::exp(-t / 0.04));
        s[2 * (first + k)] += v;
        s[2 * (first + k) + 1] += v;
    }
}

std::vector<std::int16_t> limited(const Signal& in, int block = 4096) {
    OutputLimiter limiter;
    resetOutputLimiter(limiter);
    std::vector<std::int16_t> out(in.size());
    int frames = static_cast<int>(in.size() / 2);
    for (int done = 0; done < frames; done += block)
        limitOutput(limiter, in.data() + 2 * done, out.data() + 2 * done, std::min(block, frames - done));
    return out;
}

template <typename T> double peakOf(const std::vector<T>& s) {
    double peak = 0;
    for (T v : s) peak = std::max(peak, std::fabs(double(v)));
    return peak;
}

double decibels(double ratio) { return 20 * std::log10(ratio); }

// Output frame k + delay against input frame k, both sides: the largest
// difference over [from, to) frames of the input.
double largestChange(const Signal& in, const std::vector<std::int16_t>& out, std::size_t from, std::size_t to) {
    double worst = 0;
    for (std::size_t k = from; k < to; ++k)
        for (int side = 0; side < 2; ++side)
            worst = std::max(worst, std::fabs(out[2 * (k + delay) + side] - double(in[2 * k + side])));
    return worst;
}

}  // namespace

// Music at -6 dBFS with eight knocks started on one frame on top: 12 dB
// over full scale. The output stays at the threshold; the music before the
// pile-up comes through untouched, half a second after the knocks have
// died away it is within half a decibel of its level, and soon after that
// untouched again.
TEST(OutputLimiter, ASumTwelveDecibelsOverFullScaleStaysBelowIt) {
    Signal in = silence(3.0);
    addMusic(in, 0.5);
    for (int knock = 0; knock < 8; ++knock) addKnock(in, 0.5, 0.5);
    ASSERT_GE(decibels(peakOf(in) / fullScale), 11.9);

    std::vector<std::int16_t> out = limited(in);
    EXPECT_LE(peakOf(out), limiterThreshold + 1);
    EXPECT_EQ(std::count_if(out.begin(), out.end(), [](std::int16_t v) { return v >= 32767 || v <= -32768; }), 0);
    std::size_t burst = static_cast<std::size_t>(0.5 * rate);
    EXPECT_LE(largestChange(in, out, 0, burst - delay), 0.5) << "the music before the pile-up";
    std::size_t quiet = burst + 8000, later = quiet + rate / 2, window = rate / 20;
    std::vector<float> musicThen(in.begin() + 2 * later, in.begin() + 2 * (later + window));
    std::vector<std::int16_t> heardThen(out.begin() + 2 * (later + delay), out.begin() + 2 * (later + delay + window));
    EXPECT_NEAR(decibels(peakOf(heardThen) / peakOf(musicThen)), 0.0, 0.5) << "the music half a second after";
    EXPECT_LE(largestChange(in, out, quiet + 2 * rate, in.size() / 2 - delay), 0.5) << "the music two seconds after";
}

// A lone effect of any level up to just under the threshold, without music.
TEST(OutputLimiter, ALoneEffectPassesUnchanged) {
    for (double level : {-24.0, -12.0, -6.0, -1.2}) {
        SCOPED_TRACE(level);
        Signal in = silence(0.5);
        addKnock(in, 0.1, std::pow(10.0, level / 20));
        std::vector<std::int16_t> out = limited(in);
        EXPECT_NEAR(decibels(peakOf(out) / peakOf(in)), 0.0, 0.1);
        EXPECT_LE(largestChange(in, out, 0, in.size() / 2 - delay), 0.5);
    }
}

// A clipper would flatten the tops of a tone twice too loud; the limiter
// lowers its gain, so the tone keeps its shape: output over input is the
// same at the crests and on the slopes.
TEST(OutputLimiter, ALoudToneIsTurnedDownNotClipped) {
    Signal in = silence(0.5);
    for (std::size_t k = 0; k < in.size() / 2; ++k) {
        auto v = static_cast<float>(2 * fullScale * std::sin(2 * pi * 200 * static_cast<double>(k) / rate));
        in[2 * k] = in[2 * k + 1] = v;
    }
    std::vector<std::int16_t> out = limited(in);
    double lowest = 1e9, highest = 0;
    for (std::size_t k = rate / 10; k < rate / 5; ++k) {
        if (std::fabs(in[2 * k]) < fullScale / 4) continue;  // rounding dominates near zero
        double ratio = out[2 * (k + delay)] / double(in[2 * k]);
        lowest = std::min(lowest, ratio);
        highest = std::max(highest, ratio);
    }
    EXPECT_NEAR(lowest, limiterThreshold / (2 * fullScale), 0.002);
    EXPECT_LT(decibels(highest / lowest), 0.05);
}

// Devices hand over blocks of whatever size they like.
TEST(OutputLimiter, BlocksOfAnySizeGiveTheSameOutput) {
    Signal in = silence(0.5);
    addMusic(in, 0.6);
    addKnock(in, 0.1, 1.5);
    addKnock(in, 0.102, 1.5);
    std::vector<std::int16_t> whole = limited(in, static_cast<int>(in.size()));
    for (int block : {1, 7, delay, delay + 1, 512, 1024}) EXPECT_EQ(limited(in, block), whole) << block;
}
