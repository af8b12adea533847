#pragma once
// The built-in effect samples are GSM 6.10 WAVE images of one fixed layout:
// the format data at byte 20, the data size at 56 and the data from 60. The
// reader takes those offsets as given and does not walk the chunks; it
// checks every field it relies on, so a damaged image is refused rather
// than misread.
#include <cstddef>
#include <cstdint>

// The decoder's destination holds 65,536 bytes: 102 blocks of 16-bit PCM.
constexpr int maxEffectFrames = 32768;
constexpr int maxEffectBlocks = maxEffectFrames / 320;

struct EffectImageFormat {
    int rate;
    int blocks;                 // whole 65-byte blocks in the data
    const unsigned char* data;  // the first block
};

enum class EffectImageError {
    none,
    tooShort,       // not even the fixed header
    notGsm,         // format tag, channels, block size or samples per block wrong
    badRate,        // outside what a voice can play
    badDataSize,    // no whole block, or more data than the image holds
    decoderFailed,
};

const char* effectImageErrorText(EffectImageError error);

EffectImageError readEffectImage(const unsigned char* image, std::size_t size, EffectImageFormat* format);

// Decodes into `pcm` (room for maxEffectFrames); the frame count is
// blocks x 320, the rest of a data longer than the destination is dropped.
EffectImageError decodeEffectImage(const unsigned char* image, std::size_t size, std::int16_t* pcm,
                                   int* frames, int* rate);
