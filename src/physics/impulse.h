#pragma once
// Impulse primitives used by the solver and the wrestlers' muscles. Fixed
// bodies have zero inverse mass and inertia and are never changed.
#include "physics/body.h"
#include "physics/lanes4.h"
#include "physics/packed3.h"

struct Joint;

// Inline: the solver calls these thousands of times per step.
inline Vec3 pointVelocity(const Body& b, Vec3 p) {
    if (b.fixed) return Vec3{0, 0, 0};
    return add(b.velocity, cross(sub(p, b.position), b.angularVelocity));
}

inline void applyImpulseAt(Body& b, Vec3 p, Vec3 impulse) {
    if (b.fixed) return;
    subFrom(b.angularVelocity, scale(cross(sub(p, b.position), impulse), b.invInertia));
    addTo(b.velocity, scale(impulse, b.invMass));
}

inline void applyAngularImpulse(Body& b, Vec3 angularImpulse) {
    if (b.fixed) return;
    subFrom(b.angularVelocity, scale(angularImpulse, b.invInertia));
}
// body0 receives -L and body1 +L.
void applyAngularImpulsePair(Joint& joint, Vec3 angularImpulse);
// Velocity change at q caused by the impulse d at p.
Vec3 impulseResponse(const Body& b, Vec3 p, Vec3 d, Vec3 q);
Mat3 effectiveMassMatrix(const Body& b, Vec3 p, Vec3 q);
// The same matrix for p = q, formed in packed registers: bit for bit the same.
inline PackedRows packedEffectiveMassMatrix(const Body& b, Vec3 p) {
    Packed3 arm = pack(sub(p, b.position));
    Packed3 invMass = splat(b.invMass), invInertia = splat(b.invInertia);
    auto response = [&](Vec3 d) {
        Packed3 e = pack(d);
        return add(mul(e, invMass), mul(cross(cross(arm, e), arm), invInertia));
    };
    return PackedRows{response(Vec3{1, 0, 0}), response(Vec3{0, 1, 0}), response(Vec3{0, 0, 1})};
}
// The same for four arms (contact points less body positions) at once,
// each lane bit for bit the packed matrix of its own arm and body.
inline LaneRows laneEffectiveMassMatrix(const LanePoints& arm, Lanes4 invMass, Lanes4 invInertia) {
    auto response = [&](float x, float y, float z) {
        LanePoints e{splatLanes(x), splatLanes(y), splatLanes(z)};
        return add(scale(e, invMass), scale(cross(cross(arm, e), arm), invInertia));
    };
    return LaneRows{response(1, 0, 0), response(0, 1, 0), response(0, 0, 1)};
}
