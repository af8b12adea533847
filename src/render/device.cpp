#include "render/device.h"

#include <algorithm>
#include <cmath>

#include "platform/window.h"

float aspectRatio = 1.0f;
int deviceWidth = 0, deviceHeight = 0;

namespace {

Matrix4 projectionMatrix = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
Matrix4 viewMatrix = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// The bit patterns 0x3F8000D2 and 0xBDCCCE1D: near plane 0.1, far about 4000.
constexpr float depthScale = 1.0000250339508057f;
constexpr float depthOffset = -0.10000250488519669f;
// Very wide screens keep at least this vertical half-angle tangent.
constexpr float minVerticalTangent = 0.55f;
constexpr int maxBackBufferSide = 16384;

}  // namespace

bool createDevice(int width, int height) {
    // 0 x 0 is the default resolution: the desktop's size, which replaces
    // the requested one. A damaged record's negative or huge size takes the
    // same path instead of failing to open a buffer.
    if (width <= 0 || height <= 0 || width > maxBackBufferSide || height > maxBackBufferSide) {
        if (!desktopSize(&width, &height)) windowSize(&width, &height);
    }
    if (width <= 0 || height <= 0) return false;
    aspectRatio = static_cast<float>(width) / static_cast<float>(height);
    if (!openBackBuffer(width, height)) return false;
    deviceWidth = width;
    deviceHeight = height;
    setViewport(0, 0, width, height, 0.0f, 1.0f);
    return true;
}

bool resizeDevice(int width, int height) {
    if (width <= 0 || height <= 0 || width > maxBackBufferSide || height > maxBackBufferSide) return false;
    if (!resizeBackBuffer(width, height)) return false;
    deviceWidth = width;
    deviceHeight = height;
    aspectRatio = static_cast<float>(width) / static_cast<float>(height);
    setProjection();
    setViewport(0, 0, width, height, 0.0f, 1.0f);
    return true;
}

std::vector<DisplayModeEntry> selectDisplayModes(const AdapterMode* modes, int count) {
    // The first format with any modes is the one enumerated; only the two
    // 32-bit formats are listed, so an adapter of 24- or 16-bit modes gives
    // an empty list.
    const PixelLayout order[] = {PixelLayout::X8R8G8B8, PixelLayout::A8R8G8B8, PixelLayout::X8R8G8B8,
                                 PixelLayout::R8G8B8, PixelLayout::R5G6B5};
    std::vector<DisplayModeEntry> list;
    for (PixelLayout layout : order) {
        bool any = false;
        for (int i = 0; i < count && !any; ++i) any = modes[i].layout == layout;
        if (!any) continue;
        if (layout != PixelLayout::X8R8G8B8 && layout != PixelLayout::A8R8G8B8) return list;
        int bitsPerPixel = layout == PixelLayout::X8R8G8B8 ? 32 : 0;
        for (int i = 0; i < count; ++i) {
            const AdapterMode& m = modes[i];
            if (m.layout != layout) continue;
            // Each resolution once, with the refresh rate of its first mode.
            if (!list.empty() && list.back().width == m.width && list.back().height == m.height) continue;
            list.push_back(DisplayModeEntry{m.width, m.height, bitsPerPixel, m.refreshRate});
        }
        return list;
    }
    return list;
}

std::vector<DisplayModeEntry> listDisplayModes(const std::uint8_t* adapterIdentifier) {
    int adapter = adapterIdentifier ? adapterWithIdentifier(adapterIdentifier) : 0;
    if (adapter < 0) return {};
    static AdapterMode modes[maxAdapterModes];
    int count = adapterModes(adapter, modes, maxAdapterModes);
    if (count <= 0) return {};
    return selectDisplayModes(modes, count);
}

DisplayModeBounds displayModeBounds(const AdapterMode* modes, int count) {
    DisplayModeBounds bounds{64, 48, 0, 0};
    for (int i = 0; i < count; ++i) {
        bounds.maxWidth = std::max(bounds.maxWidth, modes[i].width);
        bounds.maxHeight = std::max(bounds.maxHeight, modes[i].height);
    }
    if (bounds.maxWidth <= 0 || bounds.maxHeight <= 0) bounds.maxWidth = bounds.maxHeight = 4096;
    return bounds;
}

DisplayModeBounds primaryDisplayModeBounds() {
    static AdapterMode modes[maxAdapterModes];
    int count = adapterModes(0, modes, maxAdapterModes);
    return displayModeBounds(modes, count > 0 ? count : 0);
}

bool displayModeWithin(const DisplayModeBounds& bounds, int width, int height) {
    return width >= bounds.minWidth && height >= bounds.minHeight && width <= bounds.maxWidth &&
           height <= bounds.maxHeight;
}

Matrix4 projectionForAspect(float aspect) {
    // tan(37.5 degrees), the horizontal half-angle.
    float t = static_cast<float>(std::tan(0.6544984877109528));
    float ty = t / aspect;
    if (ty < minVerticalTangent) {
        ty = minVerticalTangent;
        t = aspect * minVerticalTangent;
    }
    return Matrix4{{1.0f / t, 0, 0, 0, 0, 1.0f / ty, 0, 0, 0, 0, depthScale, 1, 0, 0, depthOffset, 0}};
}

void setProjection() {
    projectionMatrix = projectionForAspect(aspectRatio);
    setTransforms(viewMatrix.m, projectionMatrix.m);
}

Matrix4 viewFromCamera(const Mat3& r, Vec3 p) {
    // Row-vector form of q -> R·(q - p): the upper block is Rᵀ and the last
    // row is -(R·p).
    Vec3 rp = timesVector(r, p);
    const float* m = r.m;
    return Matrix4{{m[0], m[3], m[6], 0, m[1], m[4], m[7], 0, m[2], m[5], m[8], 0, -rp.x, -rp.y, -rp.z, 1}};
}

void setViewFromCamera(const Mat3& orientation, Vec3 position) {
    viewMatrix = viewFromCamera(orientation, position);
    setTransforms(viewMatrix.m, projectionMatrix.m);
}

const Matrix4& currentProjection() { return projectionMatrix; }
const Matrix4& currentView() { return viewMatrix; }
