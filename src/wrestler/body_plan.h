#pragma once
// Building a figure in the world's pools.
#include "physics/vec3.h"

struct Joint;
struct Body;
struct Wrestler;
struct JointTarget;

// Clears the record, draws the personality, creates the fifteen boxes and
// fourteen joints at the pools' ends and captures both pose sets. The
// caller sets the ceremony and rebuilds the joint links afterwards.
void buildWrestler(Wrestler& w, Vec3 position, float yaw, int material);

// Moves `moved` (one of the joint's bodies) so that its anchor meets the
// other body's and its orientation copies the other's.
void alignJointBodies(Joint& joint, Body* moved);

// Targets that hold every joint as the figure stands now.
void captureJointPose(const Wrestler& w, JointTarget* targets);
