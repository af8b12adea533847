#pragma once
// Impulse primitives used by the solver and the wrestlers' muscles. Fixed
// bodies have zero inverse mass and inertia and are never changed.
#include "physics/body.h"

struct Joint;

Vec3 pointVelocity(const Body& b, Vec3 p);
void applyImpulseAt(Body& b, Vec3 p, Vec3 impulse);
void applyAngularImpulse(Body& b, Vec3 angularImpulse);
// body0 receives -L and body1 +L.
void applyAngularImpulsePair(Joint& joint, Vec3 angularImpulse);
// Velocity change at q caused by the impulse d at p.
Vec3 impulseResponse(const Body& b, Vec3 p, Vec3 d, Vec3 q);
Mat3 effectiveMassMatrix(const Body& b, Vec3 p, Vec3 q);
