/*
 * Packs 32-bit pixels into bytes, has them encoded as PNG and writes the result to a stream that
 * it closes itself. The encoder passes its output to a callback, which notes a failed write in a
 * record shared with the caller. Success therefore needs the encoding, the writes, the flush and
 * the close all to go well.
 */
#include "platform/image_file.h"

#include "platform/file_read.h"

#include <cstdio>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

struct PngSink {
    std::FILE* file;
    bool ok;
};

void writeToFile(void* context, void* data, int size) {
    auto* sink = static_cast<PngSink*>(context);
    // The callback cannot stop the encoder, so after one failed write the later blocks are
    // dropped.
    if (sink->ok && std::fwrite(data, 1, static_cast<size_t>(size), sink->file) != static_cast<size_t>(size))
        sink->ok = false;
}

}  // namespace

// Takes over the stream: it is closed on every path, also when the size is refused.
bool writePngToStream(std::FILE* file, const std::uint32_t* pixels, int width, int height, bool keepAlpha) {
    if (!file) return false;
    if (width <= 0 || height <= 0) {
        std::fclose(file);
        return false;
    }
    int channels = keepAlpha ? 4 : 3;
    std::vector<unsigned char> bytes(static_cast<size_t>(width) * height * channels);
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
        std::uint32_t p = pixels[i];
        unsigned char* out = &bytes[i * channels];
        // A pixel of 0x80FF4020 becomes FF 40 20, with 80 as a fourth byte when alpha is kept.
        out[0] = static_cast<unsigned char>(p >> 16);
        out[1] = static_cast<unsigned char>(p >> 8);
        out[2] = static_cast<unsigned char>(p);
        if (keepAlpha) out[3] = static_cast<unsigned char>(p >> 24);
    }
    // Written through our own stream so that every write and the close are
    // checked: a full disk must not pass for a written image.
    PngSink sink{file, true};
    bool encoded =
        stbi_write_png_to_func(writeToFile, &sink, width, height, channels, bytes.data(), width * channels) != 0;
    bool flushed = std::fflush(file) == 0 && !std::ferror(file);
    bool closed = std::fclose(file) == 0;
    return encoded && sink.ok && flushed && closed;
}

bool writePng(const std::string& path, const std::uint32_t* pixels, int width, int height, bool keepAlpha) {
    if (width <= 0 || height <= 0) return false;
    // A failed open arrives there as null and comes back as false.
    return writePngToStream(openFileForWriting(path.c_str()), pixels, width, height, keepAlpha);
}
