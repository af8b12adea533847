#pragma once
// What a wrestler chooses to do: whom it faces, the decision bits, the drive
// biases, the ceremony around a bout and the arm actions.
#include "wrestler/bout_view.h"

struct Wrestler;
struct ControlFrame;

void chooseOpponent(Wrestler& w, const ControlFrame& k);
int decide(Wrestler& w, const Wrestler& o, const BoutView& bout);
// Keeps the bits a wrestler may act on in its ceremony state and game state.
int filterBits(const Wrestler& w, int bits, const BoutView& bout);
void applyDrives(Wrestler& w, const ControlFrame& k);
void applyWalkDrive(Wrestler& w, const ControlFrame& k);
void ceremonyStep(ControlFrame& k);
void armStep(ControlFrame& k);
void limpRule(ControlFrame& k);
// A standing wrestler nods at a fall (ceremony 8, with its sound into
// `sounds` when not null).
void nod(Wrestler& x, EffectSink sounds);

