#pragma once
// What a controller measures of a figure (its own or its opponent's).
#include "physics/vec3.h"

struct Wrestler;

// Mass-weighted mean position of the fifteen parts; the origin when it lies
// absurdly far away (more than 1000 units).
Vec3 massCentre(const Wrestler& w);
Vec3 meanVelocity(const Wrestler& w);
// About point c for a figure whose centre moves with velocity v.
Vec3 angularMomentum(const Wrestler& w, Vec3 c, Vec3 v);
// Twice the kinetic energy, in the physics' per-step units.
float motionMeasure(const Wrestler& w);
// The pelvis x axis made horizontal, and the forward axis beside it.
Vec3 sideAxis(const Wrestler& w);
Vec3 forwardAxis(Vec3 side);
