#pragma once
// Encodes 16-bit mono PCM as a GSM 6.10 RIFF WAVE image in the fixed layout
// the saver reads: format data at byte 20, fact chunk at 40, data size at
// 56, data from 60, 65-byte blocks of 320 samples.
#include <cstdint>
#include <vector>

// `samples` must hold a whole number of 320-sample blocks.
std::vector<unsigned char> encodeGsmImage(const std::vector<std::int16_t>& samples, int rate);
