/*
 * Writes 16-bit samples as a WAV file: a 44-byte header built in memory, then the samples
 * unchanged. The sizes in the header are worked out beforehand, so nothing is patched afterwards.
 */
#include "platform/wav_file.h"

#include "platform/file_read.h"

#include <cstdio>

namespace {

void put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void put16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

}  // namespace

bool writeWav(const std::string& path, const std::int16_t* samples, std::size_t frames, int channels, int rate) {
    std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * channels * 2);
    unsigned char header[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    // This size leaves out the first 8 bytes of the file: 44 - 8 = 36, plus the samples.
    put32(header + 4, 36 + dataBytes);
    put32(header + 16, 16);
    put16(header + 20, 1);
    put16(header + 22, static_cast<std::uint16_t>(channels));
    put32(header + 24, static_cast<std::uint32_t>(rate));
    // Bytes per second: 176,400 for stereo at 44,100 Hz.
    put32(header + 28, static_cast<std::uint32_t>(rate * channels * 2));
    put16(header + 32, static_cast<std::uint16_t>(channels * 2));
    put16(header + 34, 16);
    header[36] = 'd'; header[37] = 'a'; header[38] = 't'; header[39] = 'a';
    put32(header + 40, dataBytes);
    std::FILE* f = openFileForWriting(path.c_str());
    if (!f) return false;
    bool ok = std::fwrite(header, 1, 44, f) == 44;
    // Little-endian host: the samples are already in file order.
    ok = ok && std::fwrite(samples, 2, frames * channels, f) == frames * channels;
    // The close comes first so that it happens even after a failed write, and its own failure
    // counts too.
    return std::fclose(f) == 0 && ok;
}
