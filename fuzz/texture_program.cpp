// Arbitrary program bytes must neither read outside the program nor write
// outside the images. Inputs are cut to a few operations so that one input
// stays well inside the fuzzer's time limit.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "texgen/texture_generator.h"

namespace {

constexpr std::size_t maxProgramBytes = 4 + 9 * 6;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TextureGenerator* generator = createTextureGenerator();
    static std::vector<std::uint32_t> out(texturePixelCount);
    std::size_t length = size < maxProgramBytes ? size : maxProgramBytes;
    std::vector<std::uint8_t> bytes(data, data + length);  // exact size, so ASan sees any over-read
    runTextureProgram(*generator, {bytes.data(), static_cast<int>(bytes.size())}, out.data());
    for (std::uint32_t word : out)
        if ((word >> 24) != 0 && bytes.size() >= 3 && bytes[0] == 'V' && bytes[1] == 'R' && bytes[2] == 'Z') __builtin_trap();
    return 0;
}
