#include "physics/body.h"
#include "physics/mass_sums.h"

// Fan of triangles from the first corner; the normal's length is twice the
// area and, with the winding used everywhere here, it points into the body.
void computeFacePlane(Face& face) {
    facePlane(face.cornerCount, [&face](int k) { return packedPosition(*face.corners[k].vertex); }, &face.normal, &face.offset);
}
