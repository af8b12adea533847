#include "physics/body.h"
#include "physics/mat3.h"
#include "wrestler/behaviour.h"
#include "wrestler/control_frame.h"
#include "wrestler/wrestler.h"

// Arm states: 0 idle, 1 two-hand push, 2 one-arm thrust, 3 held for the
// crouch (set and cleared by the ceremony).

namespace {

const int shoulderElbowJoints[4] = {jointRightShoulder, jointRightElbow, jointLeftShoulder, jointLeftElbow};

void setArmStrengths(Wrestler& w, float strength) {
    for (int j : shoulderElbowJoints) w.pose[j].strength = strength;
}

void setArm(ControlFrame& k, int a, float reach, float elbow, float wrist, Vec3 target) {
    k.reach[a] = reach;
    k.elbowBend[a] = elbow;
    k.wristAngle[a] = wrist;
    k.handTarget[a] = target;
    k.handTargetSet[a] = true;
}

void armIdle(ControlFrame& k) {
    Wrestler& w = *k.self;
    if (k.bits & bitPush) {
        w.armTimer = 0;
        w.armAction = 1;
    }
    if (k.bits & bitThrust) {
        Vec3 d = sub(w.parts[partRightHand]->position, w.parts[partLeftHand]->position);
        w.armTimer = 0;
        w.armAction = 2;
        // The arm whose hand is further back thrusts.
        w.thrustArm = dot(d, k.f) < 0.0f ? 0 : 1;
        // A thrust within 10 steps of the last one begins a double series.
        if (w.armCooldown > 0) w.armCooldown = 1000;
    }
}

void armPush(ControlFrame& k) {
    Wrestler& w = *k.self;
    setArmStrengths(w, 0.14f);
    k.turnGain = 0.5f;
    // Lean into the push, harder while the hands are on the opponent.
    float lean = -1.3f;
    if (w.parts[partLeftHand]->touchStep > k.bout->frames - 10) lean = -2.0f;
    if (w.parts[partRightHand]->touchStep > k.bout->frames - 10) lean -= 0.7f;
    k.c = add(k.c, scale(k.f, lean));
    float t = (static_cast<float>(w.armTimer) - 8.0f) / 30.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    if (w.armTimer > 38) {
        t = 1.0f;
        if (w.armTimer > 43) {
            w.armAction = 0;
            w.armTimer = 0;
        }
    }
    k.bow += 0.4f * t * t;
    Vec3 target = add(k.opp->parts[partChest]->position, Vec3{0.0f, 4.0f * t * t - 2.0f, 0.0f});
    target = sub(target, scale(w.balanceError, 4.0f));
    for (int a = 0; a < 2; ++a) setArm(k, a, 0.3f * t + 0.7f, 2.7f * (1.0f - t * t), 1.5f, target);
    w.armTimer += 1;
}

// Returns true when the thrust finished, so a new one may start at once.
bool armThrust(ControlFrame& k) {
    Wrestler& w = *k.self;
    bool finished = false;
    setArmStrengths(w, 0.06f);
    k.c = add(k.c, scale(k.f, -0.7f));
    float t = static_cast<float>(w.armTimer) / 20.0f;
    if (w.armTimer > 20) {
        w.armAction = 0;
        w.armTimer = 0;
        w.armCooldown = 10;
        finished = true;
    }
    k.bow += 0.1f * t * (1.0f - t);
    Vec3 target = add(k.opp->parts[partHead]->position, Vec3{0.0f, -2.0f, 0.0f});
    int a = w.thrustArm;
    setArm(k, a, 0.3f * t + 0.7f, 2.7f * (1.0f - t * t), 1.3f, target);
    // In a series the other arm thrusts in counter-phase.
    if (w.armCooldown > 200) setArm(k, 1 - a, 0.3f * (1.0f - t) + 0.7f, 2.7f * t * t, 1.3f, target);
    w.armTimer += 1;
    return finished;
}

bool runArmState(ControlFrame& k) {
    switch (k.self->armAction) {
        case 0: armIdle(k); return false;
        case 1: armPush(k); return false;
        case 2: return armThrust(k);
        default: return false;  // 3: held for the crouch
    }
}

// The upper arm points from the shoulder toward the hand target, never
// backward.
void aimReach(ControlFrame& k, int a) {
    const Body* chest = k.self->parts[partChest];
    float sigma = a == 0 ? 1.0f : -1.0f;
    Vec3 shoulder = add(chest->position, transposeTimes(chest->orientation, Vec3{3.5f * sigma, 2.4f, 1.0f}));
    Vec3 d = timesVector(chest->orientation, sub(k.handTarget[a], shoulder));
    if (d.z < 0.0f) d.z = 0.0f;
    k.reachDirection[a] = normalized(d);
}

}  // namespace

void armStep(ControlFrame& k) {
    Wrestler& w = *k.self;
    if (runArmState(k)) runArmState(k);
    w.armCooldown -= 1;
    if (w.armAction == 3) return;
    for (int a = 0; a < 2; ++a) {
        if (k.handTargetSet[a]) aimReach(k, a);
    }
}

void limpRule(ControlFrame& k) {
    Wrestler& w = *k.self;
    if ((w.ceremony == Ceremony::Free || w.ceremony == Ceremony::AfterBout) && (k.bits & bitFistsDown)) {
        for (int j = jointWaist; j <= jointLeftAnkle; ++j) w.pose[j].strength = 0.0f;
    }
}
