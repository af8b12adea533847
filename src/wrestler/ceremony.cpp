/*
 * Runs the ritual as a state machine: ceremonyStep calls the handler for the wrestler's current
 * state, which may write posture inputs for this one step and moves on when its timer or the bout
 * says so. One counter, ceremonyTimer, serves every state, so a transition can also choose where
 * the next state starts, and a negative start delays what follows. It has to run after
 * resetPostureInputs, which would wipe the postures, and after the action bits are set, because
 * several states read or clear them.
 */
#include "wrestler/behaviour.h"
#include "wrestler/control_frame.h"
#include "wrestler/maths.h"
#include "wrestler/wrestler.h"

// The ritual around a bout: wait (4), squat (1), crouch with the fists
// coming down (2), rise (3), free (0); after the bout wait (5), bow (6),
// sway (7), and nod at a fall (8).

namespace {

void ceremonyWait(ControlFrame& k) {
    Wrestler& w = *k.self;
    k.bits = 0;
    // A balance error of 0.6 or more restarts the count, so the squat begins only after about 100
    // balanced steps in a row.
    if (lengthSquared(w.balanceError) >= 0.36f) {
        w.ceremonyTimer = 1;
    } else if (w.ceremonyTimer > 100) {
        w.ceremony = Ceremony::Squat;
        w.ceremonyTimer = 1;
    } else {
        w.ceremonyTimer += 1;
    }
}

void ceremonySquat(ControlFrame& k) {
    Wrestler& w = *k.self;
    float t = static_cast<float>(w.ceremonyTimer) / 60.0f;
    if (t > 1.0f) t = 1.0f;
    k.bits = 0;
    k.holdStance = true;
    // The stance is tested early and again near the bottom: a foot target more than 0.4 from its
    // squat position asks for a correction.
    if (w.ceremonyTimer == 70 || w.ceremonyTimer == 4) {
        Vec3 off = sub(w.footTarget[0], Vec3{1.3f, w.standHeight, 0.0f});
        k.stanceCheck = lengthSquared(off) > 0.16f;
    }
    if (w.ceremonyTimer == 80) {
        w.ceremonyTimer = 0;
        w.armAction = 3;
        w.ceremony = Ceremony::Crouch;
    }
    k.crouch = 1.2f * ease(t);
    // Shifts the working centre back by 0.4t(1 - t): 0.1 halfway down (t = 0.5) and nothing at
    // either end.
    k.c = sub(k.c, scale(k.f, 0.4f * t * (1.0f - t)));
    // The squat waits while a foot is being moved.
    if (w.gait == gaitStanding) {
        w.ceremonyTimer += 1;
    } else if (w.ceremonyTimer > 90) {
        // Running backwards lets the timer pass 70 or 4 again, so the stance can be checked anew
        // before 80 ends the squat.
        w.ceremonyTimer = 90;
    } else if (w.ceremonyTimer > 0) {
        w.ceremonyTimer -= 1;
    }
}

void ceremonyCrouch(ControlFrame& k) {
    Wrestler& w = *k.self;
    float t = static_cast<float>(w.ceremonyTimer) / 90.0f;
    if (t > 1.0f) t = 1.0f;
    w.ceremonyTimer += 1;
    k.holdStance = true;
    float e = ease(t);
    k.crouch = 1.25f;
    k.leanBias = 0.7f * e;
    k.bow = 1.1f * e;
    k.v = add(k.v, scale(k.f, -0.017f));
    k.reachDirection[0] = normalized(Vec3{-0.1f, 0.0f, 1.0f});
    k.reachDirection[1] = normalized(Vec3{0.1f, 0.0f, 1.0f});
    k.wristAngle[0] = 0.0f;
    k.wristAngle[1] = 0.0f;
    // Has to be read before the bits are cleared below. Past 700 steps the fists go down without
    // the decision.
    float g = ((k.bits & bitFistsDown) || w.ceremonyTimer > 700) ? 1.0f : 0.0f;
    // Tested before startTest, so a start triggered by the call below takes this wrestler into
    // Rise on its next step.
    if (k.bout->phase == BoutPhase::Fighting) {
        w.armAction = 0;
        w.ceremonyTimer = 0;
        w.ceremony = Ceremony::Rise;
    }
    k.bout->rules.startTest(w, *k.opp);
    // readiness closes 16% of its gap to g per step. The elbows follow its fourth power: bend 1.5
    // at 0, still 1.41 at 0.5 and 0 at 1, so they straighten late.
    w.readiness += (g - w.readiness) * 0.16f;
    k.bits = 0;
    float r2 = w.readiness * w.readiness;
    for (int a = 0; a < 2; ++a) {
        k.elbowBend[a] = (1.0f - r2 * r2) * 1.5f;
        k.reach[a] = 0.6f * t;
    }
}

void ceremonyRise(ControlFrame& k) {
    Wrestler& w = *k.self;
    k.bits &= ~bitFistsDown;
    float t = static_cast<float>(w.ceremonyTimer) / 65.0f;
    if (w.ceremonyTimer > 65) {
        w.ceremony = Ceremony::Free;
        t = 1.0f;
    }
    float e = 1.0f - ease(t);
    k.crouch = 1.2f * e;
    k.leanBias = 0.7f * e;
    k.bow = 1.1f * e;
    w.ceremonyTimer += 1;
}

void ceremonyAfterBout(ControlFrame& k) {
    Wrestler& w = *k.self;
    const Wrestler& o = *k.opp;
    k.bits = 0;
    // Zeroing also cancels a negative delay left by a nod or a sway.
    if (lengthSquared(w.balanceError) >= 0.36f || w.gait != gaitStanding) w.ceremonyTimer = 0;
    // Bow when both have stood quietly, or when the other recently nodded or
    // is already bowing.
    bool oppReady = o.ceremonyTimer > 100 || (-200 < o.ceremonyTimer && o.ceremonyTimer < -10);
    if ((w.ceremonyTimer > 100 && oppReady && o.ceremony != Ceremony::Sway) || o.ceremony == Ceremony::Bow) {
        w.ceremonyTimer = 0;
        w.ceremony = Ceremony::Bow;
    }
    if (w.ceremonyTimer > 700) {
        w.ceremony = Ceremony::Sway;
        w.ceremonyTimer = 0;
    }
    w.ceremonyTimer += 1;
}

void ceremonyBow(ControlFrame& k) {
    Wrestler& w = *k.self;
    // One cosine period: a is 0 at the start, 0.8 at step 70 and 0 again at 140, so the bow ends
    // without a jump.
    float a = 0.4f * (1.0f - fcos(2.0f * piFloat * static_cast<float>(w.ceremonyTimer) / 140.0f));
    k.bow = a;
    w.gestureArm = 1.5f * a;
    k.nod = -a;
    if (w.ceremonyTimer > 140) {
        w.ceremony = Ceremony::Free;
        k.bow = 0.0f;
        w.gestureArm = 0.0f;
    }
    w.ceremonyTimer += 1;
}

void ceremonySway(ControlFrame& k) {
    Wrestler& w = *k.self;
    // Two sine periods in 140 steps, with a between -0.5 and 0.5.
    float a = -0.5f * fsin(4.0f * piFloat * static_cast<float>(w.ceremonyTimer) / 140.0f);
    k.bow = a;
    w.gestureArm = 1.8f * a;
    k.nod = -a;
    if (w.ceremonyTimer > 140) {
        w.ceremony = Ceremony::AfterBout;
        k.bow = 0.0f;
        // From here it takes some 600 quiet steps to pass 100, but the opponent's test accepts
        // this wrestler once the timer is above -200.
        w.ceremonyTimer = -500;
        w.gestureArm = 0.0f;
    }
    w.ceremonyTimer += 1;
}

void ceremonyNod(ControlFrame& k) {
    Wrestler& w = *k.self;
    // Four dips in 75 steps, with a between 0 and 0.3.
    float a = 0.15f * (1.0f - fcos(8.0f * piFloat * static_cast<float>(w.ceremonyTimer) / 75.0f));
    k.crouch = a;
    w.gestureArm = -a;
    k.nod = 2.0f * (a - 0.15f);
    if (w.ceremonyTimer > 75) {
        w.ceremony = Ceremony::AfterBout;
        // The increment below makes this -199, just inside the range ceremonyAfterBout accepts as
        // a recent nod.
        w.ceremonyTimer = -200;
        w.gestureArm = 0.0f;
        k.crouch = 0.0f;
    }
    w.ceremonyTimer += 1;
}

}  // namespace

void ceremonyStep(ControlFrame& k) {
    Wrestler& w = *k.self;
    switch (w.ceremony) {
        case Ceremony::Free: w.ceremonyTimer += 1; break;
        case Ceremony::Squat: ceremonySquat(k); break;
        case Ceremony::Crouch: ceremonyCrouch(k); break;
        case Ceremony::Rise: ceremonyRise(k); break;
        case Ceremony::Wait: ceremonyWait(k); break;
        case Ceremony::AfterBout: ceremonyAfterBout(k); break;
        case Ceremony::Bow: ceremonyBow(k); break;
        case Ceremony::Sway: ceremonySway(k); break;
        case Ceremony::Nod: ceremonyNod(k); break;
        default: break;
    }
}

// Restarts the gesture whatever state x is in, so the caller decides who may be interrupted. An
// unset sink only drops the sound.
void nod(Wrestler& x, EffectSink sounds) {
    x.ceremonyTimer = 0;
    x.ceremony = Ceremony::Nod;
    if (sounds) sounds(static_cast<int>(EffectSound::Nod), 1.0f, 0.75f, 2);
}
