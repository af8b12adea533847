#pragma once
// The one world: fixed arrays that every arena build clears and refills.
#include <cstdint>

#include "physics/body.h"
#include "physics/contact.h"
#include "physics/joint.h"

constexpr int maxBodies = 512;
constexpr int maxJoints = 256;
constexpr int maxJointLinks = 512;
// Room for what a full world of loose boxes in a heap produces: a 465-box
// heap makes up to about 4500 contacts and 900 pushes a step. What still
// does not fit is left out of that step and counted (droppedContacts).
constexpr int maxContacts = 16384;
constexpr int maxPushes = 4096;
// One record per contact group at most, so every group finds one.
constexpr int maxImpactRecords = maxContacts;
static_assert(maxJointLinks == 2 * maxJoints, "two links per joint");

constexpr int scratchVertexRoom = 2048;
constexpr int scratchCornerRoom = 8192;
constexpr int scratchFaceRoom = 2048;

constexpr float gravityStep = -0.0098f;  // velocity change per step along y
constexpr int debrisLimit = 90;          // loose bodies above this are culled

struct World {
    Body bodies[maxBodies];  // creation order; retired bodies keep their slot
    int bodyCount;
    Joint joints[maxJoints];
    int jointCount;
    JointLink jointLinkPool[maxJointLinks];
    Contact contacts[maxContacts];
    int contactCount;
    Push pushes[maxPushes];
    int pushCount;
    ImpactRecord impactRecords[maxImpactRecords];
    int impactCount;
    // Contacts and pushes that found their array full, since the last
    // clearBodies: what a step left out.
    int droppedContacts;
    int droppedPushes;
    Body scratchA;  // clip buffers, reserved once
    Body scratchB;
};

extern World world;

// 0 until the first world step of the run has finished.
extern int worldStepped;

// A sound the step asks for, as the effect player takes it: sample, pitch,
// volume and voice handle.
using EffectSink = void (*)(int sample, float pitch, float volume, int handle);

// What the caller hands a world step besides its number. The step calls
// each as it runs, in the order the simulation reaches it; a null one is
// left out.
struct StepCalls {
    void (*afterSolverPass)() = nullptr;   // after each of the solver's passes (the wrestlers' muscles)
    void (*afterIntegration)() = nullptr;  // once the bodies have moved (the wrestlers' controllers)
    EffectSink sounds = nullptr;           // impact and shattering sounds, as they happen
};

// Reserves the two scratch bodies (once) and forms the step constants.
void reserveScratchBodies();
// One tick of the whole simulation. `step` is the caller's clock (the bout's
// ticks): the ground, outside and touch marks of the bodies carry it.
void stepWorld(int step, const StepCalls& calls = {});
// Contacts, joint set-up, the passes, impacts and pushes.
void solve(int step, const StepCalls& calls = {});
void cullDebris();
// The loose-body count above which cullDebris retires one: debrisLimit,
// unless a benchmark raises it to keep a large heap whole.
extern int looseBodyLimit;
void integrateBody(Body& b);
