/*
 * Generates the built-in textures and writes them as numbered PNGs, then has the renderer add its
 * material textures to the same directory. The stages run in that order, and the first failure
 * gives exit code 1, with files already written left where they are.
 */
#include <cfenv>
#include <cstdio>
#include <string>

#include "platform/file_read.h"
#include "platform/image_file.h"
#include "render/material_texture_dump.h"
#include "screensaver/tools.h"
#include "texgen/texture_generator.h"

namespace {

std::string textureFileName(const std::string& directory, int index) {
    char name[32];
    std::snprintf(name, sizeof name, "texture-%02d.png", index);
    return pathInDirectory(directory, name);
}

bool writeTextureImages(const std::string& directory, std::uint32_t* const* images) {
    for (int i = 0; i < textureImageCount; ++i) {
        std::string path = textureFileName(directory, i);
        if (!writePng(path, images[i], textureSize, textureSize, false)) {
            std::fprintf(stderr, "kelvanto: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

// The images are generated as at start-up, under rounding toward minus
// infinity, then written before any label stamping; the renderer adds the
// finished material textures.
int runDumpTexturesTool(const Options& options) {
    if (!makeOutputDirectory(options.path.c_str())) {
        std::fprintf(stderr, "kelvanto: cannot create directory %s\n", options.path.c_str());
        return 1;
    }
    // The caller's rounding mode comes back before the null check, so the failure return and the
    // PNG writing both run under it.
    int savedMode = std::fegetround();
    std::fesetround(FE_DOWNWARD);
    std::uint32_t** images = generateBuiltInTextures();
    std::fesetround(savedMode);
    if (images == nullptr) {
        std::fprintf(stderr, "kelvanto: texture generation failed\n");
        return 1;
    }
    // A failed PNG skips the material dump, but the images are released either way.
    bool written = writeTextureImages(options.path, images) && dumpMaterialTextures(options.path, images);
    releaseTextureImages(images, textureImageCount);
    return written ? 0 : 1;
}
