#pragma once
// Turning a few posture inputs into joint targets: turning, balance (pitch
// and roll), two-bone legs, ankles, waist, neck and arms.
struct ControlFrame;
struct Wrestler;

void synthesisePosture(ControlFrame& k);

void turnFeet(ControlFrame& k);
void balancePitchRoll(ControlFrame& k);
void legTargets(ControlFrame& k);
void trunkTargets(ControlFrame& k);
void armTargets(ControlFrame& k);

// The balance corrections are limited to 0.3 in size; a larger one becomes
// 0.3 times its magnitude, always positive.
float limitCorrection(float q);
