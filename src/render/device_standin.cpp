// TEMPORARY: local stand-in until the device lands.
#include "render/device.h"
TextureHandle createTextureFromPixels(const std::uint32_t*, int, int, int) { return 0; }
