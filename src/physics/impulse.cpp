/*
 * Computes how a body's velocity at one point answers an impulse at another, and applies opposite
 * angular impulses to a joint's two bodies.
 */
#include "physics/impulse.h"

#include "physics/joint.h"

void applyAngularImpulsePair(Joint& joint, Vec3 angularImpulse) {
    applyAngularImpulse(*joint.body0, negate(angularImpulse));
    applyAngularImpulse(*joint.body1, angularImpulse);
}

Vec3 impulseResponse(const Body& b, Vec3 p, Vec3 d, Vec3 q) {
    Vec3 linear = scale(d, b.invMass);
    Vec3 angular = scale(cross(cross(sub(p, b.position), d), sub(q, b.position)), b.invInertia);
    return add(linear, angular);
}

// Row i is the response to a unit impulse along axis i, so the transpose times an impulse gives
// the velocity change.
Mat3 effectiveMassMatrix(const Body& b, Vec3 p, Vec3 q) {
    Mat3 m;
    setRow(m, 0, impulseResponse(b, p, Vec3{1, 0, 0}, q));
    setRow(m, 1, impulseResponse(b, p, Vec3{0, 1, 0}, q));
    setRow(m, 2, impulseResponse(b, p, Vec3{0, 0, 1}, q));
    return m;
}
