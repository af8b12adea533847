#pragma once
// What the device (render/device.h) needs from the graphics platform beyond
// the drawing calls: the adapter's modes, the back buffer, the viewport and
// the transforms. The drawing calls of render/device.h are implemented by
// the platform as well (over OpenGL in gl_device.cpp).
#include <cstdint>

// A texture made by the device; 0 is no texture.
using TextureHandle = std::uint32_t;

// The pixel formats the mode list distinguishes.
enum class PixelLayout { X8R8G8B8, A8R8G8B8, R8G8B8, R5G6B5, Other };

struct AdapterMode {
    int width, height, refreshRate;
    PixelLayout layout;
};

constexpr int maxAdapterModes = 512;

// The adapter's modes in the adapter's own order (at most `capacity`);
// adapter 0 is the primary display. -1 when the adapter does not exist.
int adapterModes(int adapter, AdapterMode* modes, int capacity);
// The adapter whose 16-byte identifier equals `identifier`, or -1.
int adapterWithIdentifier(const std::uint8_t* identifier);
// Fills the adapter's 16-byte identifier; false when it does not exist.
bool adapterIdentifier(int adapter, std::uint8_t* identifier);

// Opens the back buffer (colour A8R8G8B8, depth 24 bits, stencil 8 bits) of
// the given size on the current context. False without a context.
bool openBackBuffer(int width, int height);
// Gives the open back buffer a new size (its contents are lost). False when
// none is open or the size is not possible.
bool resizeBackBuffer(int width, int height);

// Viewport in back-buffer pixels, (0, 0) the top-left corner; depth range
// minZ..maxZ within 0..1.
void setViewport(int x, int y, int width, int height, float minZ, float maxZ);

// Row-vector matrices, element (r, c) at 4r + c, as the device's callers
// build them.
void setTransforms(const float* view, const float* projection);
