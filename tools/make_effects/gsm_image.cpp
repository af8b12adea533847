#include "gsm_image.h"

#include <gsm.h>

#include <cstring>

namespace {

constexpr int blockBytes = 65;
constexpr int blockSamples = 320;

void put32(std::vector<unsigned char>& v, int at, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<unsigned char>(x >> (8 * i));
}
void put16(std::vector<unsigned char>& v, int at, std::uint16_t x) {
    v[at] = static_cast<unsigned char>(x);
    v[at + 1] = static_cast<unsigned char>(x >> 8);
}
void putTag(std::vector<unsigned char>& v, int at, const char* tag) { std::memcpy(&v[at], tag, 4); }

}  // namespace

std::vector<unsigned char> encodeGsmImage(const std::vector<std::int16_t>& samples, int rate) {
    int blocks = static_cast<int>(samples.size()) / blockSamples;
    int dataBytes = blocks * blockBytes;
    int padded = dataBytes + (dataBytes & 1);  // RIFF chunks are word aligned
    std::vector<unsigned char> image(60 + padded + 1, 0);

    putTag(image, 0, "RIFF");
    put32(image, 4, static_cast<std::uint32_t>(52 + padded));
    putTag(image, 8, "WAVE");
    putTag(image, 12, "fmt ");
    put32(image, 16, 20);
    put16(image, 20, 49);  // GSM 6.10
    put16(image, 22, 1);
    put32(image, 24, static_cast<std::uint32_t>(rate));
    put32(image, 28, static_cast<std::uint32_t>((rate * blockBytes + blockSamples / 2) / blockSamples));
    put16(image, 32, blockBytes);
    put16(image, 34, 0);
    put16(image, 36, 2);
    put16(image, 38, blockSamples);
    putTag(image, 40, "fact");
    put32(image, 44, 4);
    put32(image, 48, static_cast<std::uint32_t>(blocks * blockSamples));
    putTag(image, 52, "data");
    // The size counts the pad byte, as other writers of this format do.
    put32(image, 56, static_cast<std::uint32_t>(padded));

    gsm g = gsm_create();
    int wav49 = 1;
    gsm_option(g, GSM_OPT_WAV49, &wav49);
    std::vector<gsm_signal> frame(samples.begin(), samples.end());
    for (int b = 0; b < blocks; ++b) {
        unsigned char* out = &image[60 + b * blockBytes];
        // The first frame takes 32.5 bytes, the second starts on its shared
        // half byte; the encoder writes one spare byte past each, which the
        // next frame (or the extra byte at the end) absorbs.
        gsm_encode(g, &frame[b * blockSamples], out);
        gsm_encode(g, &frame[b * blockSamples + 160], out + 32);
    }
    gsm_destroy(g);
    image.resize(60 + padded);
    if (dataBytes & 1) image[60 + dataBytes] = 0;
    return image;
}
