#pragma once
// One wrestler's control step, run once per world step after integration.
struct Wrestler;
struct ControlFrame;

void controlStep(Wrestler& w);

// The world step's controller hook: every wrestler in array order.
void controlWrestlers();

// Sensing at the start of a step: c, v, L, s, f and the stillness count.
void senseFigure(ControlFrame& k);
