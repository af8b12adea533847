#pragma once
// The state the scene commands share with the arena build.
#include "physics/body.h"
#include "physics/fracture.h"
#include "physics/world.h"
#include "wrestler/wrestler.h"

// The box the last addbox of the running script created: cutplane,
// turnto and breakability shape it, the next addbox or the end of the
// script finishes it. None at the start of every arena build.
extern Body* currentBox;

// Brings the current box's mass properties up to date after its cuts and
// lets it go.
void finishCurrentBox();

// A script arena must leave room for the two wrestlers, the cube thrown
// after a bout and one shattering (its free-slot margin and fragments).
constexpr int reservedBodySlots = maxWrestlers * wrestlerPartCount + 1 + shatterFreeSlots + fragmentCount;
constexpr int maxArenaBodies = maxBodies - reservedBodySlots;
static_assert(maxArenaBodies > 300, "room for a few hundred scripted boxes");

// How far out and how long a box may be. A face plane is a normal of twice
// the face area times a vertex (a product of three lengths), and the mass
// properties of an intersection volume multiply a volume by its centroid
// (four lengths). With half-extents and coordinates within 2^26 a world
// point lies within 2^26·(1 + √3) < 2^27.5, its fourth power within 2^110,
// which leaves a factor 2^18 below FLT_MAX ≈ 2^128 for the constants and
// the partial sums. The volume itself is bounded by what the contact solver
// can invert (maxSolvableVolume6, physics/mat3.h); fixed boxes too, as they
// shatter into free fragments of their own size.
constexpr float maxBoxCoordinate = 67108864.0f;  // 2^26

extern const char* const tooManyBoxesMessage;
extern const char* const boxTooLargeMessage;
extern const char* const boxTooSmallMessage;
extern const char* const boxTooFarMessage;
extern const char* const badTurnMessage;
extern const char* const badCutMessage;
extern const char* const badBoxSizeMessage;
extern const char* const badBoxPositionMessage;
extern const char* const looseBoxTooLargeMessage;
