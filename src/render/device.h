/*
 * Declares the renderer's interface to the graphics device: two fixed vertex layouts, the drawable
 * size, the transforms, and the calls that fill buffers, draw, handle textures and present or read
 * back a frame.
 */
#pragma once
// TEMPORARY stand-in mirroring the device header until it lands on main.
#include <cstdint>

#include "physics/mat3.h"
#include "physics/vec3.h"

using TextureHandle = std::uint32_t;

// For lit triangles diffuse carries the light direction in the face's frame, not a surface colour.
struct SceneVertex {
    float x, y, z;
    std::uint32_t diffuse;
    float u, v;
};
static_assert(sizeof(SceneVertex) == 24, "scene vertex layout is fixed");

struct ShadowVertex {
    float x, y, z;
};
static_assert(sizeof(ShadowVertex) == 12, "shadow vertex layout is fixed");

// Three vertices for each of the 32768 triangles of maxLightTriangles; the two limits must change
// together.
constexpr int vertexBufferVertices = 98304;

extern float aspectRatio;
extern int deviceWidth, deviceHeight;
bool createDevice();
void setProjection();
void setViewFromCamera(const Mat3& orientation, Vec3 position);
void createVertexBuffers();
void writeSceneVertices(const SceneVertex* vertices, int count);
void writeShadowVertices(const ShadowVertex* vertices, int count);
void useSceneFormat();
void useShadowFormat();
void drawTriangles(int firstVertex, int vertexCount);
TextureHandle createTextureFromPixels(const std::uint32_t* pixels, int width, int height, int levels);
void bindTexture(int stage, TextureHandle texture);
void clearFrame(std::uint32_t colour, float depth, int stencil);
void presentFrame();
bool readFrame(std::uint32_t* pixels);
