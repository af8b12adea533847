#pragma once
// The renderer's side of the device: the back buffer's size, the
// display-mode list the settings window offers, and the view
// and projection transforms. Everything it draws with is the platform's
// device interface (platform/render_device.h, platform/render_states.h).
#include <cstdint>
#include <vector>

#include "physics/mat3.h"
#include "platform/render_device.h"

// One entry of the display-mode list the settings window offers.
struct DisplayModeEntry {
    std::int32_t width, height, bitsPerPixel, refreshRate;
};

// A 4x4 matrix in the row-vector convention, element (r, c) at 4r + c.
struct Matrix4 {
    float m[16];
};

// Back-buffer width / height, fixed by createDevice.
extern float aspectRatio;
// The back-buffer size createDevice chose (the size asked for, or the
// desktop's for 0 x 0).
extern int deviceWidth, deviceHeight;

// Opens the back buffer on the window the platform layer has open, at
// width x height (0 x 0, or a size no buffer can have: the desktop's size),
// sets aspectRatio and the viewport. False when no context exists.
bool createDevice(int width, int height);

// A window that follows its host's size: the back buffer, aspectRatio,
// the projection and the viewport take the new size. False (nothing
// changed) when the buffer cannot have it.
bool resizeDevice(int width, int height);

// The display modes of the adapter with the given 16-byte identifier
// (nullptr: the primary one): 32-bit modes only, one entry per resolution
// with the refresh rate of its first mode. Empty for an unknown identifier.
std::vector<DisplayModeEntry> listDisplayModes(const std::uint8_t* adapterIdentifier);

// The list built from an adapter's modes (the pure part of listDisplayModes).
std::vector<DisplayModeEntry> selectDisplayModes(const AdapterMode* modes, int count);

// The sizes a stored display mode may have: from 64 x 48 up to the widest
// and the tallest mode the adapter reports (4096 x 4096 when it reports
// none). Anything else is a damaged or hostile record no display shows.
struct DisplayModeBounds {
    int minWidth, minHeight, maxWidth, maxHeight;
};
DisplayModeBounds displayModeBounds(const AdapterMode* modes, int count);
// The bounds of the primary adapter.
DisplayModeBounds primaryDisplayModeBounds();
bool displayModeWithin(const DisplayModeBounds& bounds, int width, int height);

// Left-handed perspective with a 37.5 degree horizontal half-angle and a
// minimum vertical one for very wide screens; near 0.1, far about 4000.
void setProjection();
Matrix4 projectionForAspect(float aspect);

// The view transform q -> R·(q - p) for the camera's orientation R (rows:
// right, up, viewing axis in world coordinates) and position p.
void setViewFromCamera(const Mat3& orientation, Vec3 position);
Matrix4 viewFromCamera(const Mat3& orientation, Vec3 position);

// The transforms last set.
const Matrix4& currentProjection();
const Matrix4& currentView();
