#pragma once
#include "physics/contact.h"

// The solver keeps a row per contact holding everything an iteration reads,
// side by side; the world's contact array is the collision's record and
// gets the impulses back when the iterations are done.
void setUpContacts();
// One iteration over every contact; iteration 0 re-applies the stored impulses.
void solveContacts(int iteration);
// Hands the impulses and remaining passes back after `iterations` iterations.
void finishContacts(int iterations);
