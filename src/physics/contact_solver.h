#pragma once
#include "physics/contact.h"

void setUpContact(Contact& c);
// One iteration for one contact; iteration 0 re-applies the stored impulse.
void solveContact(Contact& c, int iteration);
