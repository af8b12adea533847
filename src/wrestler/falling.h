#pragma once
// Knocked down, lying, rolling over, getting up, swimming.
struct ControlFrame;
struct Wrestler;

void knockDownTest(ControlFrame& k);
void gaitLimpStep(ControlFrame& k);
void gaitLyingStep(ControlFrame& k);
void gaitRollingStep(ControlFrame& k);
void gaitSwimmingStep(ControlFrame& k);

// pose = restPose with every strength set to `strength`.
void copyRestPose(Wrestler& w, float strength);
