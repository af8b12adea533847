#include <cstdio>
#include <cstdlib>

#include "physics/body.h"
#include "platform/memory.h"

namespace {

// The vertex, corner and face lists share one block, in that order; each
// list's size is a multiple of 16 bytes, so every list stays aligned.
std::size_t listBlockBytes(int vertexRoom, int cornerRoom, int faceRoom) {
    return sizeof(Vertex) * static_cast<std::size_t>(vertexRoom) +
           sizeof(FaceCorner) * static_cast<std::size_t>(cornerRoom) +
           sizeof(Face) * static_cast<std::size_t>(faceRoom);
}

}  // namespace

namespace {

uint32_t lastShapeSerial;

}  // namespace

// Wrapping around would take four billion rebuilt lists.
void newShape(Body& body) { body.shapeSerial = ++lastShapeSerial; }

void releaseBodyLists(Body& body) {
    releaseZeroPages(body.vertices, listBlockBytes(body.vertexRoom, body.cornerRoom, body.faceRoom));
    delete[] body.edges;
    body.vertices = body.verticesEnd = nullptr;
    body.corners = body.cornersEnd = nullptr;
    body.faces = body.facesEnd = nullptr;
    body.edges = body.edgesEnd = nullptr;
    body.vertexRoom = body.cornerRoom = body.faceRoom = 0;
    newShape(body);
}

// The lists are large and only their fronts are ever written: from pages
// mapped when first written, what a body never uses costs nothing, even
// where the heap would hand out pages other work had touched (fracture's
// fragments, made mid-show, took nine tenths of their room so).
void reserveBodyLists(Body& body, int vertexRoom, int cornerRoom, int faceRoom) {
    releaseBodyLists(body);
    auto* block = static_cast<unsigned char*>(reserveZeroPages(listBlockBytes(vertexRoom, cornerRoom, faceRoom)));
    if (!block) {
        // As an allocation that throws would end the process, with a reason.
        std::fputs("kelvanto: out of memory for a body's lists\n", stderr);
        std::abort();
    }
    body.vertices = body.verticesEnd = reinterpret_cast<Vertex*>(block);
    block += sizeof(Vertex) * static_cast<std::size_t>(vertexRoom);
    body.corners = body.cornersEnd = reinterpret_cast<FaceCorner*>(block);
    block += sizeof(FaceCorner) * static_cast<std::size_t>(cornerRoom);
    body.faces = body.facesEnd = reinterpret_cast<Face*>(block);
    body.vertexRoom = vertexRoom;
    body.cornerRoom = cornerRoom;
    body.faceRoom = faceRoom;
    newShape(body);
}
