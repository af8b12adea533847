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

extern const char* const tooManyBoxesMessage;
extern const char* const badBoxSizeMessage;
extern const char* const badBoxPositionMessage;
