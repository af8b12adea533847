#pragma once
// The running bout as the wrestlers' controllers see it. The game flow owns
// the bout's values and hands this view of them to every control step. The
// view refers to those values, so what a bout rule changes in the middle of
// a step (the bout starts, the bout is decided) shows to the rest of it.
#include "physics/world.h"

struct Wrestler;

// The game state: before the bout (the ceremony), during it, after it.
enum class BoutPhase { Ceremony = 0, Fighting = 1, Decided = 2 };

// The game flow's rules that run at fixed points of the control step.
struct BoutRules {
    // Both wrestlers' hands down: the bout starts (the crouch runs it).
    void (*startTest)(const Wrestler& w, const Wrestler& o);
    // A forbidden ground contact of w ends the bout in o's favour (step 2).
    void (*lossTest)(Wrestler& w, Wrestler& o);
};

struct BoutView {
    const BoutPhase& phase;
    const int& frames;      // ticks since the set-up: the step number of the contact marks
    const int& startFrame;  // `frames` when the current or the last bout started
    int& afterBoutCount;    // advanced by every control step, zeroed when a bout is decided
    int (&knockdowns)[2];   // entries into the knocked-down gait, per wrestler
    int (&getups)[2];       // returns to standing, per wrestler
    bool ringEdgeDrive;     // the default ring: near its edge an off-balance figure drifts outward
    EffectSink sounds;      // the nod's sound
    BoutRules rules;
};
