#pragma once
// Writes 0xAARRGGBB pixels, row 0 at the top, as a PNG. With keepAlpha
// false the alpha byte is ignored and an opaque RGB image is written.
#include <cstdint>
#include <cstdio>
#include <string>

bool writePng(const std::string& path, const std::uint32_t* pixels, int width, int height, bool keepAlpha);
// The same into an open stream, which it closes; false when any write, the
// flush or the close failed.
bool writePngToStream(std::FILE* file, const std::uint32_t* pixels, int width, int height, bool keepAlpha);
