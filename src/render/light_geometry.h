#pragma once
// The per-light geometry of a frame: every body re-tessellated with its
// face colours holding the light in the face's own frame, triangles
// grouped by material, and the shadow-volume sides of the silhouettes.
#include <cstdint>

#include "render/device.h"

struct Body;

constexpr int maxLightTriangles = 32768;  // the vertex buffers' capacity
constexpr int materialCount = 128;

// Where a triangle goes in the sorted order: its index within its
// material, and the material.
struct TrianglePair {
    std::int32_t index;
    std::int32_t material;
};

// Scratch reused by every light of every frame. When a frame has more
// triangles than fit, the surplus is dropped (scene and shadow arrays
// independently) and `dropped` counts it, so the frame still draws what fits.
struct LightGeometry {
    SceneVertex triangles[3 * maxLightTriangles];
    TrianglePair pairs[maxLightTriangles];
    int triangleCount;
    ShadowVertex shadow[3 * maxLightTriangles];
    int shadowTriangleCount;
    // Counts are ints: a single material can hold all 32768 triangles,
    // one more than a 16-bit counter holds.
    int materialTriangles[materialCount];
    int materialStart[materialCount];
    int dropped;
};

extern LightGeometry lightGeometry;

// How far shadow volumes are extruded away from the light; the arena build
// sets it (40 for the default ring, 150 for a mod file's arena).
extern float shadowLength;

void clearLightGeometry(LightGeometry& g);

// Tessellates one body for `lightVector` (unit, world, toward the light)
// and appends its shadow sides extruded by `shadowLength`. Writes the
// faces' awayFromLight bytes.
void addBodyGeometry(LightGeometry& g, Body& body, Vec3 lightVector, float shadowLength);

// All bodies of the world in array order, removed ones skipped.
void buildLightGeometry(Vec3 lightVector);

// Fills materialStart and writes the triangles grouped by material, in
// material order, into `sorted` (3 * triangleCount vertices).
void sortByMaterial(LightGeometry& g, SceneVertex* sorted);

// The light colour of a face as a vertex colour: the negated light in the
// face frame (t, b, n) mapped to 1 .. 255 per channel, alpha 0.
std::uint32_t faceLightColour(Vec3 lightInBody, Vec3 t, Vec3 b, Vec3 n);

// The face frame of a stored (inward) face normal: n normalised, t and b
// unit tangents, before any texture scale.
struct FaceFrame {
    Vec3 t, b, n;
};
FaceFrame faceFrame(Vec3 storedNormal);
