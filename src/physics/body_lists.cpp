#include "physics/body.h"

namespace {

uint32_t lastShapeSerial;

}  // namespace

// Wrapping around would take four billion rebuilt lists.
void newShape(Body& body) { body.shapeSerial = ++lastShapeSerial; }

void releaseBodyLists(Body& body) {
    delete[] body.vertices;
    delete[] body.corners;
    delete[] body.faces;
    delete[] body.edges;
    body.vertices = body.verticesEnd = nullptr;
    body.corners = body.cornersEnd = nullptr;
    body.faces = body.facesEnd = nullptr;
    body.edges = body.edgesEnd = nullptr;
    body.vertexRoom = body.cornerRoom = body.faceRoom = 0;
    newShape(body);
}

// Left uninitialised on purpose: the lists are large and only their fronts
// are ever written, so untouched pages cost nothing.
void reserveBodyLists(Body& body, int vertexRoom, int cornerRoom, int faceRoom) {
    releaseBodyLists(body);
    body.vertices = body.verticesEnd = new Vertex[vertexRoom];
    body.corners = body.cornersEnd = new FaceCorner[cornerRoom];
    body.faces = body.facesEnd = new Face[faceRoom];
    body.vertexRoom = vertexRoom;
    body.cornerRoom = cornerRoom;
    body.faceRoom = faceRoom;
    newShape(body);
}
