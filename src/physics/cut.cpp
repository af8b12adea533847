#include "physics/clip.h"
#include "physics/fracture.h"
#include "physics/world.h"

void cutBody(Body& body, Vec3 n, float d) {
    // The first clip keeps everything: it only copies the body into the
    // scratch body so that the second can write back into the body's lists.
    clipBody(world.scratchA, body, Vec3{0, 0, 1}, -1000.0f);
    clipBody(body, world.scratchA, n, d);
}

bool insideBody(const Body& body, Vec3 p) {
    for (const Face* f = body.faces; f != body.facesEnd; ++f)
        if (!(dot(f->normal, p) >= f->offset)) return false;
    return true;
}

namespace {

// A cut that kept nothing leaves no volume to take mass from: without this
// the centroid, the mass and every impulse the body touches would become
// NaN or infinite. A sliver below what the contact solver can invert is
// as good as nothing. The box keeps its slot but takes no further part.
void retireEmptyBox(Body& box) {
    box.verticesEnd = box.vertices;
    box.cornersEnd = box.corners;
    box.facesEnd = box.faces;
    newShape(box);
    buildEdges(box);
    box.volume6 = 0.0f;
    box.centroid = Vec3{0, 0, 0};
    box.normalSum = Vec3{0, 0, 0};
    box.radius = 0.0f;
    box.mass = 0.0f;
    box.invMass = 0.0f;
    box.inertia = 0.0f;
    box.invInertia = 0.0f;
    box.velocity = Vec3{0, 0, 0};
    box.angularVelocity = Vec3{0, 0, 0};
    box.removed = 1;
}

}  // namespace

void refinishBox(Body& box) {
    Mat3 orientation = box.orientation;
    float breakImpulse = box.breakImpulse;
    uint8_t fixed = box.fixed;
    reframeBody(box, 1);
    massProperties(box);
    if (!(box.volume6 >= minSolvableVolume6)) {
        retireEmptyBox(box);
        return;
    }
    recentreBody(box);
    // Recentring moved the vertices; the planes must follow, or a cut box
    // would collide where it was before the move while drawn where it is.
    for (Face* f = box.faces; f != box.facesEnd; ++f) computeFacePlane(*f);
    finishBody(box);
    if (fixed) makeFixed(box);
    box.orientation = orientation;
    box.breakImpulse = breakImpulse;
}
