#pragma once
// One wrestler's control step, run once per world step after integration.
struct Wrestler;
struct ControlFrame;
struct BoutView;

void controlStep(Wrestler& w, const BoutView& bout);

// Once per world step, after the bodies have moved: every wrestler in array
// order.
void controlWrestlers(const BoutView& bout);

// Sensing at the start of a step: c, v, L, s, f and the stillness count.
void senseFigure(ControlFrame& k);
