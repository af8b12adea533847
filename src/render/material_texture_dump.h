#pragma once
// Writes the finished material textures (colour and normal map per material)
// of `--dump-textures` as DIR/material-KK-colour.png and
// DIR/material-KK-normal.png, built from the 23 generated images exactly as
// the saver builds them. Returns false when a file cannot be written.
#include <cstdint>
#include <string>

bool dumpMaterialTextures(const std::string& directory, std::uint32_t* const* textureImages);
