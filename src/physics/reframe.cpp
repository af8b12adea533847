#include "physics/body.h"

// Moves the geometry so the centroid is the origin; the planes are left as
// they are (refinishBox recomputes them).
void recentreBody(Body& body) {
    for (Vertex* v = body.vertices; v != body.verticesEnd; ++v) subFrom(v->position, body.centroid);
    body.centroid = Vec3{0, 0, 0};
}

// Shifts by the centroid without clearing it (fracture reads it afterwards)
// and turns the cap faces of earlier clips into ordinary surface faces.
void reframeBody(Body& body, int tag) {
    for (Vertex* v = body.vertices; v != body.verticesEnd; ++v) subFrom(v->position, body.centroid);
    for (Face* f = body.faces; f != body.facesEnd; ++f) {
        if (f->weight < 0.0f) f->tag = tag;
        f->weight = 1.0f;
        computeFacePlane(*f);
    }
}
