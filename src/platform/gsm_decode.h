#pragma once
// GSM 6.10 in the framing of WAVE files (format tag 49): every 65-byte block
// holds two 160-sample frames, the second starting on the block's middle
// half byte.
#include <cstdint>

constexpr int gsmBlockBytes = 65;
constexpr int gsmBlockSamples = 320;

// Decodes `blocks` consecutive blocks from `data` into `out`, which takes
// blocks x 320 samples. One decoder state runs through all the blocks, as
// they form one stream. False when the decoder cannot be created.
bool decodeGsmBlocks(const unsigned char* data, int blocks, std::int16_t* out);
