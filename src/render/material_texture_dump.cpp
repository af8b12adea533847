#include "render/material_texture_dump.h"

#include <cstdio>
#include <vector>

#include "platform/file_read.h"
#include "platform/image_file.h"
#include "render/material_textures.h"
#include "texgen/texture_generator.h"

namespace {

std::string materialFileName(const std::string& directory, int material, const char* kind) {
    char name[48];
    std::snprintf(name, sizeof name, "material-%02d-%s.png", material, kind);
    return pathInDirectory(directory, name);
}

}  // namespace

// Every generated image is one slot: even ones normal maps, odd ones colour
// textures, so material 11 has only its normal map.
bool dumpMaterialTextures(const std::string& directory, std::uint32_t* const* textureImages) {
    std::vector<std::uint32_t> pixels(texturePixelCount);
    for (int slot = 0; slot < textureImageCount; ++slot) {
        finishMaterialImage(textureImages[slot], slot, pixels.data());
        std::string path = materialFileName(directory, slot / 2, slot % 2 == 0 ? "normal" : "colour");
        if (!writePng(path, pixels.data(), textureSize, textureSize, false)) {
            std::fprintf(stderr, "kelvanto: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}
