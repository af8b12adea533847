#include "physics/body.h"

// Fan of triangles from the first corner; the normal's length is twice the
// area and, with the winding used everywhere here, it points into the body.
void computeFacePlane(Face& face) {
    Vec3 normal{0, 0, 0};
    int n = face.cornerCount;
    if (n >= 3) {
        // In packed registers: the same differences, cross products and sums.
        Packed3 p0 = packedPosition(*face.corners[0].vertex);
        Packed3 sum = packedZero();
        Packed3 previous = sub(packedPosition(*face.corners[1].vertex), p0);
        for (int i = 2; i < n; ++i) {
            Packed3 a = sub(packedPosition(*face.corners[i].vertex), p0);
            sum = add(sum, cross(a, previous));
            previous = a;
        }
        face.normal = unpack(sum);
        face.offset = dot(sum, p0);
        return;
    }
    face.normal = normal;
    face.offset = n > 0 ? dot(normal, face.corners[0].vertex->position) : 0.0f;
}
