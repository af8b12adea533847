#include "physics/body.h"

// Fan of triangles from the first corner; the normal's length is twice the
// area and, with the winding used everywhere here, it points into the body.
void computeFacePlane(Face& face) {
    Vec3 normal{0, 0, 0};
    int n = face.cornerCount;
    if (n >= 3) {
        Vec3 p0 = face.corners[0].vertex->position;
        for (int i = 2; i < n; ++i) {
            Vec3 a = sub(face.corners[i].vertex->position, p0);
            Vec3 b = sub(face.corners[i - 1].vertex->position, p0);
            addTo(normal, cross(a, b));
        }
        face.normal = normal;
        face.offset = dot(normal, p0);
        return;
    }
    face.normal = normal;
    face.offset = n > 0 ? dot(normal, face.corners[0].vertex->position) : 0.0f;
}
