#pragma once
// Standing, unloading and swinging a foot: the gait states that move the
// foot targets so that the legs follow.
struct ControlFrame;

void standingStep(ControlFrame& k);
void unloadStep(ControlFrame& k);
void swingStep(ControlFrame& k);
