#pragma once
// The render device: the back buffer, the two vertex formats and their
// dynamic buffers, textures, the view and projection transforms, clearing,
// drawing triangle lists and presenting.
//
// Everything above this header is written in the conventions the scene was
// designed in, and the device converts them:
// - left-handed view space, +z into the screen, clip-space depth 0..1;
// - matrices as row vectors times matrix (clip = [x y z 1] · view · projection),
//   stored row-major;
// - texture row 0 is the top row and (u, v) = (0, 0) its top-left corner;
// - colours are 0xAARRGGBB words (blue in the lowest byte);
// - culling: the device's front face is clockwise on screen, so culling back
//   faces culls the counter-clockwise triangles (the usual default) and
//   culling front faces culls the clockwise ones.
//
// The frame is drawn into the device's own back buffer of the size fixed at
// createDevice; presentFrame scales it onto the window, so the window may
// have any size. The back buffer keeps its contents after presentFrame
// until the next clearFrame, so readFrame works before or after presenting.
//
// The game thread owns the device after start-up; nothing here is locked.
#include <cstdint>
#include <vector>

#include "physics/mat3.h"
#include "platform/render_device.h"

// Position, diffuse colour (0xAARRGGBB), one pair of texture coordinates.
// Shader attribute locations: 0 position (vec3), 1 diffuse (vec4, 0..1,
// in r, g, b, a order), 2 texture coordinates (vec2).
struct SceneVertex {
    float x, y, z;
    std::uint32_t diffuse;
    float u, v;
};
static_assert(sizeof(SceneVertex) == 24, "scene vertex layout is fixed");

// Position only (attribute location 0), for shadow volumes.
struct ShadowVertex {
    float x, y, z;
};
static_assert(sizeof(ShadowVertex) == 12, "shadow vertex layout is fixed");

constexpr int vertexBufferVertices = 98304;  // 32768 triangles per buffer
constexpr int sceneVertexBufferBytes = vertexBufferVertices * 24;   // 2359296
constexpr int shadowVertexBufferBytes = vertexBufferVertices * 12;  // 1179648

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
// The back-buffer size createDevice chose (the applied settings' size, or
// the desktop's for 0 x 0).
extern int deviceWidth, deviceHeight;

// Opens the back buffer on the window the platform layer has open, with the
// applied settings' size (0 x 0: the desktop size, which then replaces the
// applied width and height), sets aspectRatio and the viewport. False when
// no context exists.
bool createDevice();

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

// Creates sceneVertexBuffer and shadowVertexBuffer (dynamic, write-only).
void createVertexBuffers();

// Replaces the whole content of a buffer (a discarding write) with `count`
// vertices; count is clamped to vertexBufferVertices.
void writeSceneVertices(const SceneVertex* vertices, int count);
void writeShadowVertices(const ShadowVertex* vertices, int count);

// Selects which buffer and format drawTriangles reads.
void useSceneFormat();
void useShadowFormat();

// Draws `vertexCount` / 3 triangles from the selected buffer, starting at
// vertex `firstVertex`, with the render states and shader program the
// caller has set.
void drawTriangles(int firstVertex, int vertexCount);

// `pixels`: width x height 0xAARRGGBB words, row 0 at the top. `levels` 1
// makes a single level, 0 a full mip chain generated by the device.
// Returns 0 when the texture cannot be made.
TextureHandle createTextureFromPixels(const std::uint32_t* pixels, int width, int height, int levels);

// Binds a texture (0: none) to a sampler stage 0..7.
void bindTexture(int stage, TextureHandle texture);

// Clears colour (0xAARRGGBB), depth and stencil of the whole back buffer.
void clearFrame(std::uint32_t colour, float depth, int stencil);

// Sets the stencil inside the scissor rectangle (the whole back buffer
// without one), leaving colour and depth.
void clearStencil(int stencil);

// Draws and clearStencil leave every pixel outside the rectangle (row 0 at
// the top) alone, until clearScissor. clearFrame ignores it.
void setScissor(int x, int y, int width, int height);
void clearScissor();

// True when the device rasterises on the processor, where a pixel of fill
// costs far more, against a draw call, than on a graphics card.
bool fillIsCostly();

// Shows the back buffer on the window.
void presentFrame();

// Copies the back buffer into `pixels` (deviceWidth x deviceHeight words,
// 0xAARRGGBB, row 0 at the top). False when there is no device.
bool readFrame(std::uint32_t* pixels);
