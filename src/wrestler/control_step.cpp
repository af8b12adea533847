#include "wrestler/control_step.h"

#include "physics/body.h"
#include "physics/mat3.h"
#include "wrestler/behaviour.h"
#include "wrestler/control_frame.h"
#include "wrestler/falling.h"
#include "wrestler/muscles.h"
#include "wrestler/posture.h"
#include "wrestler/sensing.h"
#include "wrestler/stepping.h"
#include "wrestler/wrestler.h"

// The step's stages keep the numbers the rest of the controller refers to
// (bout loss is step 2, the gait machine step 17, and so on).

void senseFigure(ControlFrame& k) {
    Wrestler& w = *k.self;
    k.c = massCentre(w);
    k.v = meanVelocity(w);
    k.L = angularMomentum(w, k.c, k.v);
    w.stillFrames += 1;
    w.centreOfMass = k.c;
    if (motionMeasure(w) > 0.5f) w.stillFrames = 0;
    // Fallen off the world: counts as still so the next bout can start.
    if (k.c.y < -20.0f) w.stillFrames = 99999;
    k.s = sideAxis(w);
    k.f = forwardAxis(k.s);
}

namespace {

// Step 7: a firm trunk and legs, a loose neck, light arms.
void setDefaultStrengths(Wrestler& w) {
    for (int j = 0; j < wrestlerJointCount; ++j) {
        float strength = 0.02f;
        if (j == jointWaist || (j >= jointRightHip && j <= jointLeftAnkle)) strength = 0.1f;
        if (j == jointNeck) strength = 0.003f;
        w.pose[j].strength = strength;
    }
}

// Step 8: a spinning figure estimates its velocity as if it were falling
// toward the side it turns to.
void momentumCorrection(ControlFrame& k) {
    k.v = add(k.v, cross(k.L, Vec3{0.0f, -0.00001f, 0.0f}));
}

// Step 13: the drive biases the velocity estimate, then fades.
void driveFeedback(ControlFrame& k) {
    Wrestler& w = *k.self;
    k.v = sub(k.v, scale(w.drive, 0.1f));
    w.drive = scale(w.drive, 0.96f);
}

// Step 14: the support point between the soles, weighted by `weight`.
void supportPoint(ControlFrame& k) {
    Wrestler& w = *k.self;
    const Body* right = w.parts[partRightFoot];
    const Body* left = w.parts[partLeftFoot];
    Vec3 sole{0.0f, -1.0f, 0.02f};
    Vec3 pr = add(right->position, transposeTimes(right->orientation, sole));
    Vec3 pl = add(left->position, transposeTimes(left->orientation, sole));
    k.S = add(scale(pr, w.weight), scale(pl, 1.0f - w.weight));
}

// Step 17; false when the gait ends the control step.
bool gaitStep(ControlFrame& k) {
    switch (k.self->gait) {
        case gaitStanding: standingStep(k); return true;
        case gaitUnload: unloadStep(k); return true;
        case gaitSwing: swingStep(k); return true;
        case gaitLimp: gaitLimpStep(k); return false;
        case gaitLying: gaitLyingStep(k); return false;
        case gaitRolling: gaitRollingStep(k); return false;
        case gaitSwimming: gaitSwimmingStep(k); return false;
        default: return true;
    }
}

Wrestler* opponentOf(Wrestler& w) { return w.opponent ? w.opponent : &w; }

}  // namespace

void controlStep(Wrestler& w, const BoutView& bout) {
    ControlFrame k{};
    k.bout = &bout;
    k.self = &w;
    k.opp = opponentOf(w);

    senseFigure(k);                                      // 1
    bout.rules.lossTest(w, *k.opp);                      // 2
    bout.afterBoutCount += 1;                            // 3
    chooseOpponent(w, k);                                // 4
    k.opp = opponentOf(w);
    k.bits = filterBits(w, decide(w, *k.opp, bout), bout);  // 5
    applyDrives(w, k);                                   // 6
    setDefaultStrengths(w);                              // 7
    momentumCorrection(k);                               // 8
    if (k.bits & bitWalk) applyWalkDrive(w, k);          // 9
    resetPostureInputs(k);                               // 10
    // A figure knocked down before the bout's end leaves its ceremony.
    if (w.gait == gaitLimp && w.ceremony < Ceremony::AfterBout) w.ceremony = Ceremony::Free;
    ceremonyStep(k);                                     // 11
    armStep(k);                                          // 12
    driveFeedback(k);                                    // 13
    supportPoint(k);                                     // 14
    k.leanBias -= 0.15f * dot(k.f, w.drive);             // 15
    w.turn = 0.0f;
    knockDownTest(k);                                    // 16
    if (!gaitStep(k)) return;                            // 17
    if (w.gait == gaitStanding || w.gait == gaitUnload || w.gait == gaitSwing) {
        synthesisePosture(k);                            // 18
    }
    limpRule(k);                                         // 19
}

void controlWrestlers(const BoutView& bout) {
    for (int i = 0; i < wrestlerCount; ++i) controlStep(wrestlers[i], bout);
    musclesNewStep();
}

void resetPostureInputs(ControlFrame& k) {
    k.crouch = 0.0f;
    k.leanBias = 0.1f;
    k.bow = 0.0f;
    k.nod = 0.0f;
    k.turnGain = 0.0f;
    for (int a = 0; a < 2; ++a) {
        k.reach[a] = 0.0f;
        k.elbowBend[a] = 0.2f;
        k.wristAngle[a] = 1.5f;
    }
}
