#pragma once
// The working values of one control step. Sensing fills c, v, L, s and f;
// behaviour, stepping and falling shift c, v and S and set the posture
// inputs; the posture stage turns them into joint targets.
#include "physics/vec3.h"
#include "wrestler/bout_view.h"

struct Wrestler;

// Action bits of the decision function.
enum {
    bitWalk = 4,
    bitFistsDown = 8,
    bitPush = 16,
    bitThrust = 32,
};

struct ControlFrame {
    const BoutView* bout;  // the bout this step runs in
    Wrestler* self;
    Wrestler* opp;     // the opponent, or the wrestler itself when it has none
    Vec3 c;            // working centre of mass
    Vec3 v;            // working centre-of-mass velocity
    Vec3 L;            // angular momentum about c
    Vec3 S;            // support point
    Vec3 s;            // side axis (horizontal pelvis x)
    Vec3 f;            // forward axis
    int bits;
    bool holdStance;   // no balance steps this step
    bool stanceCheck;  // ask for a stance correction

    // Posture inputs.
    float crouch;
    float leanBias;
    float bow;
    float nod;
    float turnGain;
    float reach[2];
    float elbowBend[2];
    float wristAngle[2];
    Vec3 reachDirection[2];  // chest coordinates

    // Hand targets of the arm actions, valid only when set this step.
    Vec3 handTarget[2];
    bool handTargetSet[2];
};

// Step 10: the posture inputs' start values.
void resetPostureInputs(ControlFrame& k);
