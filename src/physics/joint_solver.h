#pragma once
// The joints' part of the solver: set-up once per step, then one pass per
// iteration.
#include "physics/joint.h"

// Damping, limit detection with their error terms and warm starts, and
// the point constraint's inverse effective mass.
void setUpJoint(Joint& j, int slot);
void solveJoint(Joint& j, int slot);
