// Builds the effect samples: synthesises each sound and writes it as a
// GSM 6.10 WAVE image. Usage: make_effects OUTDIR [--pcm]
// (--pcm also writes the unencoded sounds as effect-N-pcm.wav, for checking
// the encoder against another one).
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gsm_image.h"
#include "platform/gsm_decode.h"
#include "platform/wav_file.h"
#include "recipes.h"

namespace {

struct Recipe {
    int sample;
    int rate;
    int blocks;
    Signal (*make)(double rate, int length);
    double level;  // gain on the recipe's own peak
};

// Sample 0 is the same image as sample 2 and is not written separately.
//
// Each effect at volume 1 must be heard over the music: its peak is at
// least the music's RMS level (about -20 dBFS), and mostly well above it:
// the ring-edge knock, the foot stamp and the body slap peak at about
// -13 dBFS, the shatter, played at a quarter of its volume, at -4 dBFS.
// The pile-ups of play (eight ring-edge pieces knocked on one tick, four
// feet landing together) then add up to about +4 dBFS with the music; the
// output limiter takes them back below full scale where our own code mixes,
// and the Windows output, where DirectSound mixes, keeps 6 dB of headroom.
const Recipe recipes[] = {
    {1, 22050, 20, shatterCrack, 0.85},
    {2, 44100, 26, ringEdgeThud, 0.266},
    {3, 44100, 40, footStamp, 0.308},
    {4, 44100, 21, bodySlap, 0.351},
    {5, 11025, 28, nodGrunt, 0.44},
    {6, 44100, 25, cubeKnock, 0.39},
};

std::vector<std::int16_t> quantise(const Signal& s, double level) {
    std::vector<std::int16_t> out(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        double v = std::lround(s[i] * level * 32767.0);
        out[i] = static_cast<std::int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
    }
    return out;
}

bool writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// The decoded sound must start and end close to zero, or the voice clicks
// when it starts or stops.
bool checkEnds(const std::vector<unsigned char>& image, int blocks, int sample) {
    constexpr int quiet = 64;
    std::vector<std::int16_t> pcm(blocks * gsmBlockSamples);
    if (!decodeGsmBlocks(image.data() + 60, blocks, pcm.data())) return false;
    int first = pcm.front(), last = pcm.back();
    std::printf("effect-%d: %d samples, first %d, last %d\n", sample, blocks * gsmBlockSamples, first, last);
    return std::abs(first) <= quiet && std::abs(last) <= quiet;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_effects OUTDIR [--pcm]\n");
        return 2;
    }
    std::string dir = argv[1];
    bool pcm = argc > 2 && std::strcmp(argv[2], "--pcm") == 0;
    for (const Recipe& r : recipes) {
        int length = r.blocks * 320;
        std::vector<std::int16_t> samples = quantise(r.make(r.rate, length), r.level);
        std::string base = dir + "/effect-" + std::to_string(r.sample);
        std::vector<unsigned char> image = encodeGsmImage(samples, r.rate);
        if (!checkEnds(image, r.blocks, r.sample)) {
            std::fprintf(stderr, "make_effects: effect %d does not start and end quietly\n", r.sample);
            return 1;
        }
        if (!writeBytes(base + ".wav", image)) {
            std::fprintf(stderr, "make_effects: cannot write %s.wav\n", base.c_str());
            return 1;
        }
        if (pcm && !writeWav(base + "-pcm.wav", samples.data(), samples.size(), 1, r.rate)) {
            std::fprintf(stderr, "make_effects: cannot write %s-pcm.wav\n", base.c_str());
            return 1;
        }
    }
    return 0;
}
