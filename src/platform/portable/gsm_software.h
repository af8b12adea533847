#pragma once
// A GSM 6.10 full-rate decoder in plain C++ for platforms without libgsm:
// the same blocks as decodeGsmBlocks (platform/gsm_decode.h), the same
// samples bit for bit.
#include <cstdint>

bool decodeGsmBlocksInSoftware(const unsigned char* data, int blocks, std::int16_t* out);
