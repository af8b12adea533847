/*
 * Validates a GSM WAVE image held in memory and decodes it to 16-bit PCM. readEffectImage fills
 * the format only after all its checks pass, and its data pointer refers into the caller's image,
 * which must outlive it. decodeEffectImage runs those checks first and sets the frame count and
 * rate only once decoding has succeeded.
 */
#include "audio/effect_image.h"

#include <algorithm>

#include "platform/effect_voices.h"
#include "platform/gsm_decode.h"

namespace {

constexpr std::size_t formatOffset = 20;
constexpr std::size_t dataSizeOffset = 56;
constexpr std::size_t dataOffset = 60;

unsigned get16(const unsigned char* p) { return p[0] | (p[1] << 8); }
// Little-endian: 40 1F 00 00 (hex) reads as 8000. The top byte is widened to unsigned first, so
// that its shift cannot reach an int's sign bit.
std::uint32_t get32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool isGsmFormat(const unsigned char* f) {
    // Tag 49, mono, 65-byte blocks, two extra bytes holding 320 samples.
    return get16(f) == 49 && get16(f + 2) == 1 && get16(f + 12) == gsmBlockBytes && get16(f + 16) >= 2 &&
           get16(f + 18) == gsmBlockSamples;
}

}  // namespace

const char* effectImageErrorText(EffectImageError error) {
    switch (error) {
    case EffectImageError::none: return "no error";
    case EffectImageError::tooShort: return "image shorter than its header";
    case EffectImageError::notGsm: return "not a mono GSM 6.10 format";
    case EffectImageError::badRate: return "sample rate out of range";
    case EffectImageError::badDataSize: return "data size does not fit the image";
    case EffectImageError::decoderFailed: return "decoder failed";
    }
    return "unknown error";
}

EffectImageError readEffectImage(const unsigned char* image, std::size_t size, EffectImageFormat* format) {
    // Covers every header read below and keeps size - dataOffset from wrapping around.
    if (!image || size < dataOffset) return EffectImageError::tooShort;
    const unsigned char* f = image + formatOffset;
    if (!isGsmFormat(f)) return EffectImageError::notGsm;
    std::uint32_t rate = get32(f + 4);
    if (rate < minEffectFrequency || rate > maxEffectFrequency) return EffectImageError::badRate;
    // The size may count a pad byte: only whole blocks are data.
    std::uint32_t dataSize = get32(image + dataSizeOffset);
    std::uint32_t blocks = dataSize / gsmBlockBytes;
    // Compared in whole blocks: a data size of 131 gives 2 blocks, and an image of 190 bytes just
    // holds them, (190 - 60) / 65 = 2.
    if (blocks == 0 || blocks > (size - dataOffset) / gsmBlockBytes) return EffectImageError::badDataSize;
    format->rate = static_cast<int>(rate);
    format->blocks = static_cast<int>(blocks);
    format->data = image + dataOffset;
    return EffectImageError::none;
}

EffectImageError decodeEffectImage(const unsigned char* image, std::size_t size, std::int16_t* pcm,
                                   int* frames, int* rate) {
    EffectImageFormat format;
    EffectImageError error = readEffectImage(image, size, &format);
    if (error != EffectImageError::none) return error;
    // At most 102 blocks, or 32,640 frames, reach the decoder, which fits the 32,768 that pcm must
    // hold.
    int blocks = std::min(format.blocks, maxEffectBlocks);
    if (!decodeGsmBlocks(format.data, blocks, pcm)) return EffectImageError::decoderFailed;
    *frames = blocks * gsmBlockSamples;
    *rate = format.rate;
    return EffectImageError::none;
}
