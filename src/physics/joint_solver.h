#pragma once
// The joints' part of the solver: set-up once per step, then one pass per
// iteration over rows that hold what the pass reads side by side.
#include "physics/joint.h"

// Starts the step's rows; then setUpJoint for each active joint in order.
void beginJoints();
// Damping, limit detection with their error terms and warm starts, and
// the point constraint's inverse effective mass.
void setUpJoint(Joint& j);
// Puts the rows in run order once every active joint is set up.
void orderJoints();
void solveJoints();
// Hands the accumulated limit impulses back to the joints.
void finishJoints();
