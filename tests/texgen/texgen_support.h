#pragma once
// Shared fixtures of the texture generator tests.
#include <cfenv>
#include <cstdint>
#include <memory>
#include <vector>

#include "texgen/texture_generator.h"
#include "texgen/texture_operations.h"

struct GeneratorDeleter {
    void operator()(TextureGenerator* g) const { destroyTextureGenerator(g); }
};
using GeneratorPtr = std::unique_ptr<TextureGenerator, GeneratorDeleter>;

inline GeneratorPtr makeGenerator() { return GeneratorPtr(createTextureGenerator()); }

inline void fillLayer(TextureGenerator& g, int layer, std::uint32_t word) {
    for (std::uint32_t& w : g.layers[layer]) w = word;
}

inline int redAt(const std::uint32_t* image, int x, int y) { return (image[((y & 255) << 8) | (x & 255)] >> 16) & 255; }

// Sets the rounding mode for one scope, as the saver does during start-up.
struct RoundingScope {
    int saved;
    explicit RoundingScope(int mode) : saved(std::fegetround()) { std::fesetround(mode); }
    ~RoundingScope() { std::fesetround(saved); }
};

// The images of one run, released at the end of the scope.
struct ImageSet {
    std::uint32_t** images = nullptr;
    int count = 0;
    ImageSet(std::uint32_t** images, int count) : images(images), count(count) {}
    ImageSet(const ImageSet&) = delete;
    ImageSet& operator=(const ImageSet&) = delete;
    ~ImageSet() { releaseTextureImages(images, count); }
    const std::uint32_t* operator[](int i) const { return images[i]; }
};

// A program from whole operations of 9 bytes each; the count byte is given
// separately so tests can make it disagree with the operations.
inline std::vector<std::uint8_t> makeProgram(int countByte, const std::vector<std::vector<std::uint8_t>>& operations) {
    std::vector<std::uint8_t> bytes = {'V', 'R', 'Z', static_cast<std::uint8_t>(countByte)};
    for (const auto& op : operations) bytes.insert(bytes.end(), op.begin(), op.end());
    return bytes;
}

inline TextureProgram asProgram(const std::vector<std::uint8_t>& bytes) {
    return {bytes.data(), static_cast<int>(bytes.size())};
}

inline bool imagesEqual(const std::uint32_t* a, const std::uint32_t* b) {
    for (int i = 0; i < texturePixelCount; ++i)
        if (a[i] != b[i]) return false;
    return true;
}
