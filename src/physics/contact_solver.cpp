#include "physics/contact_solver.h"

#include "physics/impulse.h"
#include "physics/world.h"

namespace {

constexpr float frictionSquared = 0.81f;  // friction coefficient 0.9, compared on squares
constexpr float friction = 0.9f;

// What an iteration reads of one contact. The arms are the contact point
// relative to each body's origin: positions do not move during the solve,
// so they are the very values every iteration would compute again. Fixed
// bodies neither move nor are pushed.
struct ContactRow {
    Vec3 armA, armB;
    Mat3 invK;  // inverse effective mass at the point
    Vec3 normal;
    Vec3 impulse;
    Body* bodyA;
    Body* bodyB;
    int32_t passes;  // iterations the contact takes part in
    uint8_t movesA, movesB;
};
ContactRow rows[maxContacts];

Vec3 velocityAt(const Body& body, Vec3 arm) { return add(body.velocity, cross(arm, body.angularVelocity)); }

void push(Body& body, Vec3 arm, Vec3 impulse) {
    subFrom(body.angularVelocity, scale(cross(arm, impulse), body.invInertia));
    addTo(body.velocity, scale(impulse, body.invMass));
}

void pushApart(const ContactRow& r, Vec3 delta) {
    if (r.movesA) push(*r.bodyA, r.armA, negate(delta));
    if (r.movesB) push(*r.bodyB, r.armB, delta);
}

// The impulse that would stop all relative motion at the point, clamped to
// push only and to the friction cone.
Vec3 clampedImpulse(const ContactRow& r) {
    Vec3 va = r.movesA ? velocityAt(*r.bodyA, r.armA) : Vec3{0, 0, 0};
    Vec3 vb = r.movesB ? velocityAt(*r.bodyB, r.armB) : Vec3{0, 0, 0};
    Vec3 j = add(transposeTimes(r.invK, sub(va, vb)), r.impulse);
    float jn = dot(j, r.normal);
    if (jn < 0.0f) return Vec3{0, 0, 0};
    Vec3 jt = sub(j, scale(r.normal, jn));
    float tangential = lengthSquared(jt);
    if (tangential != 0.0f && jn * jn * frictionSquared < tangential) {
        float length = static_cast<float>(std::sqrt(static_cast<double>(tangential)));
        jt = scale(jt, jn * friction / length);
    }
    return add(jt, scale(r.normal, jn));
}

}  // namespace

void setUpContacts() {
    for (int i = 0; i < world.contactCount; ++i) {
        const Contact& c = world.contacts[i];
        ContactRow& r = rows[i];
        r.invK = cofactorInverse(sum(effectiveMassMatrix(*c.bodyA, c.point, c.point), effectiveMassMatrix(*c.bodyB, c.point, c.point)));
        r.armA = sub(c.point, c.bodyA->position);
        r.armB = sub(c.point, c.bodyB->position);
        r.normal = c.normal;
        r.impulse = c.impulse;
        r.bodyA = c.bodyA;
        r.bodyB = c.bodyB;
        // A negative count never runs out.
        r.passes = c.passes < 0 ? INT32_MAX : c.passes;
        r.movesA = !c.bodyA->fixed;
        r.movesB = !c.bodyB->fixed;
    }
}

void solveContacts(int iteration) {
    ContactRow* end = rows + world.contactCount;
    if (iteration == 0) {
        for (ContactRow* r = rows; r != end; ++r)
            if (r->passes > 0) pushApart(*r, r->impulse);
        return;
    }
    for (ContactRow* r = rows; r != end; ++r) {
        if (iteration >= r->passes) continue;
        Vec3 j = clampedImpulse(*r);
        Vec3 delta = sub(j, r->impulse);
        r->impulse = j;
        pushApart(*r, delta);
    }
}

void finishContacts(int iterations) {
    for (int i = 0; i < world.contactCount; ++i) {
        Contact& c = world.contacts[i];
        c.impulse = rows[i].impulse;
        c.passes -= c.passes >= 0 && c.passes < iterations ? c.passes : iterations;
    }
}
