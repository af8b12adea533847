#include "physics/contact_solver.h"

#include "physics/impulse.h"
#include "physics/world.h"

namespace {

constexpr float frictionSquared = 0.81f;  // friction coefficient 0.9, compared on squares
constexpr float friction = 0.9f;

// The contact point relative to each body's origin. Positions do not move
// during the solve, so these are the very values every iteration would
// compute again.
struct Arms {
    Vec3 a, b;
};
Arms contactArms[maxContacts];

Vec3 velocityAt(const Body& body, Vec3 arm) {
    if (body.fixed) return Vec3{0, 0, 0};
    return add(body.velocity, cross(arm, body.angularVelocity));
}

void push(Body& body, Vec3 arm, Vec3 impulse) {
    subFrom(body.angularVelocity, scale(cross(arm, impulse), body.invInertia));
    addTo(body.velocity, scale(impulse, body.invMass));
}

// The impulse that would stop all relative motion at the point, clamped to
// push only and to the friction cone.
Vec3 clampedImpulse(const Contact& c, const Arms& arms) {
    Vec3 dv = sub(velocityAt(*c.bodyA, arms.a), velocityAt(*c.bodyB, arms.b));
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

void setUpContact(int slot) {
    Contact& c = world.contacts[slot];
    c.invK = cofactorInverse(sum(effectiveMassMatrix(*c.bodyA, c.point, c.point), effectiveMassMatrix(*c.bodyB, c.point, c.point)));
    contactArms[slot] = Arms{sub(c.point, c.bodyA->position), sub(c.point, c.bodyB->position)};
}

void solveContact(int slot, int iteration) {
    Contact& c = world.contacts[slot];
    if (c.passes == 0) return;
    c.passes -= 1;
    const Arms& arms = contactArms[slot];
    Vec3 delta;
    if (iteration == 0) {
        delta = c.impulse;
    } else {
        Vec3 j = clampedImpulse(c, arms);
        delta = sub(j, c.impulse);
        c.impulse = j;
    }
    if (!c.bodyA->fixed) push(*c.bodyA, arms.a, negate(delta));
    if (!c.bodyB->fixed) push(*c.bodyB, arms.b, delta);
}
