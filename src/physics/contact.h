#pragma once
// Per-step collision results: contact points, penetration pushes and the
// impact records that carry a pair's impulses into the next step.
#include <cstdint>

#include "physics/body.h"

struct Contact {
    Vec3 point;       // world
    Vec3 normal;      // unit, from bodyA towards bodyB
    Vec3 impulse;     // bodyB receives +impulse, bodyA -impulse
    Body* bodyA;      // the clipped body, later in the array
    Body* bodyB;
    Mat3 invK;        // inverse effective mass at point, set by the solver
    int32_t passes;   // remaining solver iterations
    uint8_t persisted;// impulse taken over from the previous step
};

struct Push {
    Vec3 point;
    Vec3 impulse;  // a receives +impulse, b -impulse, after the solver
    Body* a;
    Body* b;
};

constexpr int maxImpactImpulses = 16;

struct ImpactRecord {
    Body* other;
    int32_t count;
    Vec3 impulses[maxImpactImpulses];
    ImpactRecord* next;
};

constexpr float ringRadius = 27.0f;
constexpr float largeBodyVolume6 = 200.0f;

// gravityStep × -0.05, formed once at start-up under the simulation's
// rounding mode (reserveScratchBodies).
extern float penaltyFactor;

// Empties the contact and push arrays and tests every candidate pair;
// the pairs that touch get `step` as their touch and ground marks.
void findContacts(int step);
// A must be the later body. False only when jointed or not intersecting.
bool collidePair(Body& a, Body& b, int step);
// The same for a pair of the broad phase's near list, whose slot keeps
// what the test learns of the pair for the next step (pair_memo.h).
bool collideNearPair(Body& a, Body& b, int step, int slot);
