#pragma once
// Writes interleaved 16-bit PCM as a canonical RIFF WAVE file.
#include <cstdint>
#include <string>

bool writeWav(const std::string& path, const std::int16_t* samples, std::size_t frames, int channels, int rate);
