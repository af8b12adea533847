#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "audio/module_stream.h"
#include "audio/music_render.h"
#include "audio/xm_loader.h"

#ifdef KELVANTO_HAVE_OPENMPT
#include <libopenmpt/libopenmpt.h>

namespace {

constexpr int rate = 44100;
constexpr int seconds = 30;
constexpr int window = rate / 20;  // 50 ms
constexpr int startOrder = 3;

std::vector<std::int16_t> renderOurs() {
    installBuiltinModuleStream();
    XmModule* module = loadModule("f.xm");
    std::vector<std::int16_t> pcm(2 * rate * seconds);
    if (!module) return {};
    beginMusicRender(module, startOrder);
    renderMusicFrames(pcm.data(), rate * seconds);
    endMusicRender();
    releaseModule(module);
    return pcm;
}

std::vector<std::int16_t> renderOpenmpt() {
    openmpt_module* mod = openmpt_module_create_from_memory2(builtinModuleData(), builtinModuleSize(), nullptr,
                                                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!mod) return {};
    openmpt_module_set_render_param(mod, OPENMPT_MODULE_RENDER_INTERPOLATIONFILTER_LENGTH, 2);  // linear
    openmpt_module_set_position_order_row(mod, startOrder, 0);
    std::vector<std::int16_t> pcm(2 * rate * seconds);
    std::size_t done = 0;
    while (done < static_cast<std::size_t>(rate * seconds)) {
        std::size_t n = openmpt_module_read_interleaved_stereo(mod, rate, rate * seconds - done, pcm.data() + 2 * done);
        if (n == 0) break;
        done += n;
    }
    openmpt_module_destroy(mod);
    return pcm;
}

// Loudness per 50 ms window in dB.
std::vector<double> envelope(const std::vector<std::int16_t>& pcm) {
    std::vector<double> out;
    for (std::size_t start = 0; start + 2 * window <= pcm.size(); start += 2 * window) {
        double power = 0;
        for (int k = 0; k < window; ++k) {
            double mono = 0.5 * (pcm[start + 2 * k] + pcm[start + 2 * k + 1]);
            power += mono * mono;
        }
        out.push_back(10 * std::log10(power / window + 1.0));
    }
    return out;
}

double correlation(const std::vector<double>& x, const std::vector<double>& y) {
    std::size_t n = std::min(x.size(), y.size());
    double mx = 0, my = 0;
    for (std::size_t i = 0; i < n; ++i) mx += x[i], my += y[i];
    mx /= n;
    my /= n;
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    return sxy / std::sqrt(sxx * syy);
}

// Note onsets: 10 ms windows whose loudness rises 3 dB or more above the
// quietest of the three before, at most one per 50 ms.
std::vector<int> onsets(const std::vector<std::int16_t>& pcm) {
    std::vector<double> e;
    const int w = rate / 100;
    for (std::size_t start = 0; start + 2 * w <= pcm.size(); start += 2 * w) {
        double power = 0;
        for (int k = 0; k < w; ++k) {
            double mono = 0.5 * (pcm[start + 2 * k] + pcm[start + 2 * k + 1]);
            power += mono * mono;
        }
        e.push_back(10 * std::log10(power / w + 1.0));
    }
    std::vector<int> out;
    for (std::size_t i = 3; i < e.size(); ++i) {
        double before = std::min({e[i - 1], e[i - 2], e[i - 3]});
        if (e[i] - before >= 3.0 && (out.empty() || static_cast<int>(i) - out.back() >= 5))
            out.push_back(static_cast<int>(i));
    }
    return out;
}

// Share of `ours` with one of `theirs` within 20 ms.
double matchedShare(const std::vector<int>& ours, const std::vector<int>& theirs) {
    if (ours.empty()) return 0;
    int matched = 0;
    for (int o : ours)
        for (int t : theirs)
            if (std::abs(o - t) <= 2) {
                ++matched;
                break;
            }
    return static_cast<double>(matched) / ours.size();
}

}  // namespace

// The built-in module through our player and mixer and through a trusted
// general-purpose player: the same music, note for note, in the loudness
// envelope of the first 30 seconds.
TEST(MusicAgainstLibopenmpt, LoudnessEnvelopesAgree) {
    std::vector<std::int16_t> ours = renderOurs(), theirs = renderOpenmpt();
    ASSERT_FALSE(ours.empty()) << "the built-in module does not load";
    ASSERT_FALSE(theirs.empty()) << "libopenmpt refuses the built-in module";
    std::vector<double> a = envelope(ours), b = envelope(theirs);
    double r = correlation(a, b);
    std::vector<int> oursOnsets = onsets(ours), theirOnsets = onsets(theirs);
    double share = matchedShare(oursOnsets, theirOnsets), reverse = matchedShare(theirOnsets, oursOnsets);
    std::printf("envelope correlation %.3f; onsets %zu ours, %zu libopenmpt; matched %.0f %% and %.0f %%\n", r,
                oursOnsets.size(), theirOnsets.size(), 100 * share, 100 * reverse);
    RecordProperty("correlation", std::to_string(r));
    EXPECT_GT(r, 0.9);
    EXPECT_GE(oursOnsets.size(), 20u) << "the music has a beat";
    // The marginal onsets differ: that player pans by a different law, so
    // centred drums stand out more against panned parts there. Shifted by
    // 30 ms, the same onsets match a quarter of the time or less.
    EXPECT_GE(share, 0.75);
    EXPECT_GE(reverse, 0.75);
}
#endif
