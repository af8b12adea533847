/*
 * Turns half extents into eight corners, joins them through a fixed face list into a closed
 * polyhedron, and places the result in the next free slot of the world's body array. The
 * polyhedron builder appends to the body's own lists, so the slot is released and reset before it
 * runs.
 */
#include "physics/world.h"

namespace {

// Six quads over the corner numbering of createBox, each closed by -1.
constexpr int boxFaceList[30] = {2, 3, 7, 6, -1, 3, 1, 5, 7, -1, 0, 1, 3, 2, -1,
                                 0, 2, 6, 4, -1, 1, 0, 4, 5, -1, 6, 7, 5, 4, -1};

}  // namespace

void makePolyhedron(Body& body, const Vec3* vertexList, int vertexCount, const int* faceList, int faceListLength) {
    reserveBodyLists(body, boxVertexRoom, boxCornerRoom, boxFaceRoom);
    for (int i = 0; i < vertexCount && i < body.vertexRoom; ++i) {
        Vertex& v = *body.verticesEnd++;
        v.position = vertexList[i];
        v.side = 0;
        v.cut = 0;
        v.remap = -1;
    }
    FaceCorner* first = body.cornersEnd;
    for (int k = 0; k < faceListLength; ++k) {
        int entry = faceList[k];
        // An entry past the vertex count, or one with no corner room left, is left out, and its
        // face closes with fewer corners.
        if (entry >= 0) {
            if (entry >= vertexCount || body.cornersEnd == body.corners + body.cornerRoom) continue;
            *body.cornersEnd++ = FaceCorner{body.vertices + entry, entry};
            continue;
        }
        if (body.facesEnd == body.faces + body.faceRoom) break;
        Face& f = *body.facesEnd++;
        f.corners = first;
        // The first box face spans corners 0 to 4, giving 4, and the next face starts at 4.
        // Corners after the last -1 belong to no face.
        f.cornerCount = static_cast<int32_t>(body.cornersEnd - first);
        f.weight = 1.0f;
        f.tag = 1;
        f.awayFromLight = 0;
        f.planeDue = 0;
        computeFacePlane(f);
        first = body.cornersEnd;
    }
    newShape(body);
}

// Every slot in use: the box is refused and the caller gets nullptr. Arena
// scripts and fracture stay far below the capacity, so this only guards
// against runaway scripts.
Body* createBox(float hx, float hyNeg, float hz, float x, float y, float z, int material, float textureScale) {
    if (world.bodyCount >= maxBodies) return nullptr;
    Body& b = world.bodies[world.bodyCount];
    // Must precede the reset, which overwrites the pointers to the slot's old lists.
    releaseBodyLists(b);
    b = Body{};
    Vec3 cornerList[8];
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks a sign: corner 5 (bits 0 and 2) is (-hx, -hyNeg, -hz).
        cornerList[i] = Vec3{(i & 1) ? -hx : hx, (i & 2) ? hyNeg : -hyNeg, (i & 4) ? -hz : hz};
    }
    makePolyhedron(b, cornerList, 8, boxFaceList, 30);
    finishBody(b);
    b.position = Vec3{x, y, z};
    b.material = material;
    b.textureScale = textureScale;
    // Counted only once complete, so the new box is the last body in the array.
    world.bodyCount += 1;
    return &b;
}

Body* createBox(float hx, float hyNeg, float hz, Vec3 position, int material, float textureScale) {
    return createBox(hx, hyNeg, hz, position.x, position.y, position.z, material, textureScale);
}
