#pragma once
// The one world: fixed arrays that every arena build clears and refills.
#include <cstdint>

#include "physics/body.h"
#include "physics/contact.h"
#include "physics/joint.h"

constexpr int maxBodies = 512;
constexpr int maxJoints = 256;
constexpr int maxJointLinks = 512;
constexpr int maxContacts = 2048;
constexpr int maxPushes = 2048;
constexpr int maxImpactRecords = 8192;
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
    Body scratchA;  // clip buffers, reserved once
    Body scratchB;
};

extern World world;

// Fade-in colour of the bout, 0xAARRGGBB-style word read by the renderer.
extern uint32_t fadeColour;
// fadeColour from boutFrames; every world step starts with it.
void refreshFadeColour();
// 0 until the first world step of the run has finished.
extern int worldStepped;

using StepHook = void (*)();
// Run after every solver iteration (the wrestlers' muscles); may be null.
extern StepHook muscleHook;
// Run once per step after integration (the wrestlers' controllers); may be null.
extern StepHook controllerUpdateHook;

using EffectPlayer = void (*)(int sample, float pitch, float volume, int handle);
// Where impact and shattering sounds go: playEffect, unless a test listens.
extern EffectPlayer physicsEffectPlayer;

// Reserves the two scratch bodies (once) and forms the step constants.
void reserveScratchBodies();
// One tick of the whole simulation.
void stepWorld();
// Contacts, joint set-up, the 40 iterations, impacts and pushes.
void solve();
void cullDebris();
void integrateBody(Body& b);
