#pragma once
#include "physics/contact.h"

// Contacts are addressed by their slot in the world's contact array, which
// keeps per-step solver scratch beside them.
void setUpContact(int slot);
// One iteration for one contact; iteration 0 re-applies the stored impulse.
void solveContact(int slot, int iteration);
