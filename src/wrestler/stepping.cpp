#include "wrestler/stepping.h"

#include "physics/body.h"
#include "wrestler/control_frame.h"
#include "wrestler/maths.h"
#include "wrestler/wrestler.h"

namespace {

bool footRecentlyDown(const Wrestler& w, int step) {
    int since = step - 30;
    return w.parts[partRightFoot]->touchStep > since || w.parts[partLeftFoot]->touchStep > since;
}

// A step of at least 1.4 toward the predicted centre of mass, its sideways
// part scaled down, taken by the foot on the side the body drifts to.
void planBalanceStep(ControlFrame& k) {
    Wrestler& w = *k.self;
    Vec3 e = sub(k.S, add(k.c, scale(k.v, 10.0f)));
    float h = fsqrt(e.x * e.x + e.z * e.z);
    float len = 1.5f * h;
    if (len < 1.4f) len = 1.4f;
    w.stepTimer = 0;
    w.gait = gaitUnload;
    float side = k.s.x * e.x + k.s.z * e.z;
    float ahead = k.f.x * e.x + k.f.z * e.z;
    w.stepVector = Vec3{-0.6f * side * len / h, 0.0f, -ahead * len / h};
    w.stepHeight = 0.8f * fsqrt(lengthSquared(w.stepVector)) + 0.5f;
    w.stepFoot = side > dot(sub(w.footTarget[1], w.footTarget[0]), w.stepVector) ? 1 : 0;
    // Keep the feet apart, then set the stance width back toward normal.
    float x0 = w.footTarget[0].x;
    if (w.stepFoot == 1 && x0 - w.stepVector.x < 0.25f) w.stepVector.x = x0 - 0.25f;
    if (w.stepFoot == 0 && w.stepVector.x + x0 < 0.25f) w.stepVector.x = 0.25f - x0;
    float widen = (x0 - 0.5f) * 0.2f - 0.16f;
    if (w.stepFoot == 0) {
        w.stepVector.x -= widen;
    } else {
        w.stepVector.x += widen;
    }
}

// After standing a while, or with the feet crossed, step the right foot
// back to its home (or the left foot the opposite way).
void stanceCorrection(ControlFrame& k) {
    Wrestler& w = *k.self;
    bool due = w.stepTimer == 90 || (w.stepTimer > 10 && w.footTarget[0].x < 0.25f) || k.stanceCheck;
    if (!due) return;
    w.stepVector = sub(Vec3{1.1f, w.standHeight, 0.0f}, w.footTarget[0]);
    if (lengthSquared(w.stepVector) > 0.16f || k.stanceCheck) {
        w.stepFoot = 0;
        w.gait = gaitUnload;
        w.stepHeight = 0.3f * fsqrt(lengthSquared(w.stepVector)) + 0.5f;
        if (w.stepVector.z < 0.1f) {
            w.stepFoot = 1;
            w.stepVector = negate(w.stepVector);
        }
    }
}

}  // namespace

void standingStep(ControlFrame& k) {
    Wrestler& w = *k.self;
    w.weight = 0.5f;
    w.stepTimer += 1;
    w.footTarget[0].y = w.standHeight;
    w.footTarget[1].y = w.standHeight;
    Vec3 e = sub(sub(k.S, add(k.c, scale(k.v, 19.0f))), scale(w.drive, 3.0f));
    float r = k.bout->phase == BoutPhase::Decided ? 1.5f : 0.9f;
    if (k.bout->frames > 250 && footRecentlyDown(w, k.bout->frames) && e.x * e.x + e.z * e.z > r * r && !k.holdStance) {
        planBalanceStep(k);
    }
    stanceCorrection(k);
    k.turnGain = 1.0f;
}

// Press the stepping foot down briefly so the weight leaves the other.
void unloadStep(ControlFrame& k) {
    Wrestler& w = *k.self;
    w.footTarget[w.stepFoot].y = w.standHeight - 0.05f * static_cast<float>(w.stepTimer);
    w.stepTimer += 1;
    if (w.stepTimer >= 6) {
        w.stepTimer = 0;
        w.gait = gaitSwing;
    }
    k.S = sub(k.S, scale(k.f, w.stepVector.z * 0.05f * static_cast<float>(w.stepTimer)));
    k.v = add(k.v, scale(k.f, w.stepVector.z * -0.025f));
    if (k.bout->phase == BoutPhase::Fighting) k.turnGain = 1.0f;
}

// Lift and carry the stepping foot while the planted one moves back by the
// same amount, carrying the pelvis over it.
void swingStep(ControlFrame& k) {
    Wrestler& w = *k.self;
    float t = 0.05f * static_cast<float>(w.stepTimer);
    float q = ease(t);
    float lift = fsin(piFloat * q);
    float wsp = 6.0f * t * (1.0f - t);
    Vec3& moving = w.footTarget[w.stepFoot];
    Vec3& planted = w.footTarget[1 - w.stepFoot];
    moving.y = w.standHeight - 0.3f + 0.3f * q + w.stepHeight * lift;
    planted.y = w.standHeight - 0.2f * w.stepHeight * lift;
    Vec3 delta = scale(w.stepVector, 0.05f * wsp);
    moving = add(moving, delta);
    planted = sub(planted, delta);
    w.stepTimer += 1;
    if (w.stepTimer >= 20) {
        w.stepFoot = 1 - w.stepFoot;
        w.gait = gaitStanding;
        w.stepTimer = 0;
        w.footTarget[0].y = w.standHeight;
        w.footTarget[1].y = w.standHeight;
    }
    float lag = (static_cast<float>(w.stepTimer) + 6.0f) / 26.0f - q;
    k.S = sub(k.S, scale(k.f, w.stepVector.z * 1.3f * lag));
    k.v = add(k.v, scale(k.f, w.stepVector.z * -0.025f));
    k.turnGain = 0.0f;
}
