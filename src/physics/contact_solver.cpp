#include "physics/contact_solver.h"

#include "physics/impulse.h"

namespace {

constexpr float frictionSquared = 0.81f;  // friction coefficient 0.9, compared on squares
constexpr float friction = 0.9f;

// The impulse that would stop all relative motion at the point, clamped to
// push only and to the friction cone.
Vec3 clampedImpulse(const Contact& c) {
    Vec3 dv = sub(pointVelocity(*c.bodyA, c.point), pointVelocity(*c.bodyB, c.point));
    Vec3 j = add(transposeTimes(c.invK, dv), c.impulse);
    float jn = dot(j, c.normal);
    if (jn < 0.0f) return Vec3{0, 0, 0};
    Vec3 jt = sub(j, scale(c.normal, jn));
    float tangential = lengthSquared(jt);
    if (tangential != 0.0f && jn * jn * frictionSquared < tangential) {
        float length = static_cast<float>(std::sqrt(static_cast<double>(tangential)));
        jt = scale(jt, jn * friction / length);
    }
    return add(jt, scale(c.normal, jn));
}

}  // namespace

void setUpContact(Contact& c) {
    c.invK = cofactorInverse(sum(effectiveMassMatrix(*c.bodyA, c.point, c.point), effectiveMassMatrix(*c.bodyB, c.point, c.point)));
}

void solveContact(Contact& c, int iteration) {
    if (c.passes == 0) return;
    c.passes -= 1;
    Vec3 delta;
    if (iteration == 0) {
        delta = c.impulse;
    } else {
        Vec3 j = clampedImpulse(c);
        delta = sub(j, c.impulse);
        c.impulse = j;
    }
    if (!c.bodyA->fixed) applyImpulseAt(*c.bodyA, c.point, negate(delta));
    if (!c.bodyB->fixed) applyImpulseAt(*c.bodyB, c.point, delta);
}
