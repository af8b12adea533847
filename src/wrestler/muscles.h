#pragma once
// The muscle of one joint: a velocity servo that drives the joint's relative
// angular velocity toward a fraction of its alignment error, limited by the
// target's strength.
struct Joint;
struct JointTarget;

void applyMuscle(Joint& joint, const JointTarget& target);

// The world step's per-iteration hook: every joint of every wrestler.
void muscles();
// Bodies moved or targets changed: the next muscle pass re-forms the
// alignment errors (the controller hook and the bout set-up call it).
void musclesNewStep();
