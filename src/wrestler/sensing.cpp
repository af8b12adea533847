/*
 * Reduces a figure's parts to a few measures: where its mass lies, how that mass moves and spins,
 * and which way the pelvis faces. The functions keep no state and only read the figure.
 * angularMomentum needs a centre and a mean velocity from its caller, and forwardAxis builds on
 * the result of sideAxis.
 */
#include "wrestler/sensing.h"

#include "physics/body.h"
#include "physics/mat3.h"
#include "wrestler/wrestler.h"

// The sums are accumulated in double, as an extended-precision unit would
// keep them, and rounded to float once.
Vec3 massCentre(const Wrestler& w) {
    double sx = 0, sy = 0, sz = 0, m = 0;
    for (const Body* b : w.parts) {
        sx += static_cast<double>(b->mass) * b->position.x;
        sy += static_cast<double>(b->mass) * b->position.y;
        sz += static_cast<double>(b->mass) * b->position.z;
        m += b->mass;
    }
    Vec3 c{static_cast<float>(sx / m), static_cast<float>(sy / m), static_cast<float>(sz / m)};
    // The limit applies to the squared length, 1000 * 1000, which spares a root.
    if (lengthSquared(c) > 1000000.0f) c = Vec3{0, 0, 0};
    return c;
}

Vec3 meanVelocity(const Wrestler& w) {
    double sx = 0, sy = 0, sz = 0, m = 0;
    for (const Body* b : w.parts) {
        sx += static_cast<double>(b->mass) * b->velocity.x;
        sy += static_cast<double>(b->mass) * b->velocity.y;
        sz += static_cast<double>(b->mass) * b->velocity.z;
        m += b->mass;
    }
    return Vec3{static_cast<float>(sx / m), static_cast<float>(sy / m), static_cast<float>(sz / m)};
}

Vec3 angularMomentum(const Wrestler& w, Vec3 c, Vec3 v) {
    double lx = 0, ly = 0, lz = 0;
    for (const Body* b : w.parts) {
        Vec3 spin = scale(b->angularVelocity, b->inertia);
        // Taking v and c off first leaves only the motion about the centre, so a figure gliding
        // without turning gives zero. Swapping the operands of cross would flip this part against
        // the spin.
        Vec3 orbit = scale(cross(sub(b->velocity, v), sub(b->position, c)), b->mass);
        lx += static_cast<double>(spin.x) + orbit.x;
        ly += static_cast<double>(spin.y) + orbit.y;
        lz += static_cast<double>(spin.z) + orbit.z;
    }
    return Vec3{static_cast<float>(lx), static_cast<float>(ly), static_cast<float>(lz)};
}

float motionMeasure(const Wrestler& w) {
    double e = 0;
    for (const Body* b : w.parts) {
        e += static_cast<double>(b->mass) * lengthSquared(b->velocity) +
             static_cast<double>(b->inertia) * lengthSquared(b->angularVelocity);
    }
    return static_cast<float>(e);
}

Vec3 sideAxis(const Wrestler& w) {
    Vec3 s = row(w.parts[partPelvis]->orientation, 0);
    // Flattened before normalizing, so that a leaning pelvis still gives an axis of unit length.
    s.y = 0.0f;
    return normalized(s);
}

Vec3 forwardAxis(Vec3 side) { return cross(side, Vec3{0.0f, 1.0f, 0.0f}); }
