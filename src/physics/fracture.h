#pragma once
// Cut planes for arena scripts and the shattering of breakable bodies.
#include "physics/body.h"
#include "physics/world.h"

constexpr int fragmentVertexRoom = 1024;
constexpr int fragmentCornerRoom = 4096;
constexpr int fragmentFaceRoom = 1024;
constexpr int fragmentCount = 5;
constexpr int shatterFreeSlots = 10;  // fewer free body slots: no shattering

// Keeps the part of the body with n·p > d (body coordinates); the mass
// properties are brought up to date by refinishBox.
void cutBody(Body& body, Vec3 n, float d);
void refinishBox(Body& box);
bool insideBody(const Body& body, Vec3 p);
// Splits the body into up to five fragments around the world point, with
// the shattering sound into `sounds` (when not null); false when it is
// already removed or the body array is nearly full.
bool shatterBody(Body& body, Vec3 impactPoint, EffectSink sounds = nullptr);
