#include "platform/image_file.h"

#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

bool writePng(const std::string& path, const std::uint32_t* pixels, int width, int height, bool keepAlpha) {
    if (width <= 0 || height <= 0) return false;
    int channels = keepAlpha ? 4 : 3;
    std::vector<unsigned char> bytes(static_cast<size_t>(width) * height * channels);
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
        std::uint32_t p = pixels[i];
        unsigned char* out = &bytes[i * channels];
        out[0] = static_cast<unsigned char>(p >> 16);
        out[1] = static_cast<unsigned char>(p >> 8);
        out[2] = static_cast<unsigned char>(p);
        if (keepAlpha) out[3] = static_cast<unsigned char>(p >> 24);
    }
    return stbi_write_png(path.c_str(), width, height, channels, bytes.data(), width * channels) != 0;
}
