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
// A landing on a face of area A sinks in about as deep as the body moved
// in its last step, and the penetration push (6 A penaltyFactor per unit
// of depth) then sends it back up faster than it came once that exceeds 2:
// a loose body with a face above this area (680, a cube of half-extent 13)
// bounces ever higher and breaks itself and what it lands on. Bodies that
// large are not broken into loose pieces, and scripts build no loose box
// that large.
float largestRestingFaceArea();
float largestFaceArea(const Body& body);

// Splits the body into up to five fragments around the world point, with
// the shattering sound into `sounds` (when not null); false when it is
// already removed, the body array is nearly full, or its pieces would be
// too large to lie still.
bool shatterBody(Body& body, Vec3 impactPoint, EffectSink sounds = nullptr);
