#include "render/material_texture_dump.h"

// The material textures are not built yet: nothing to write.
bool dumpMaterialTextures(const std::string&, std::uint32_t* const*) { return true; }
