/*
 * Turns the sensed state of a step into joint targets for legs, trunk and arms. synthesisePosture
 * fixes the order: turnFeet moves the foot targets and stores w.turn, balancePitchRoll uses that
 * turn and updates w.pitch and w.roll, and the three target functions read the results. Another
 * order would mix values of two steps. Pitch, roll, trim and ramp persist in the wrestler between
 * steps.
 */
#include "wrestler/posture.h"

#include <cmath>

#include "physics/body.h"
#include "physics/mat3.h"
#include "wrestler/control_frame.h"
#include "wrestler/cos_bend.h"
#include "wrestler/maths.h"
#include "wrestler/wrestler.h"

float limitCorrection(float q) {
    if (q * q > 0.09f) q = 0.3f * std::fabs(q);
    return q;
}

// Turning rotates the foot targets about the vertical toward the opponent;
// the legs follow them. A turn that would cross the feet is undone.
void turnFeet(ControlFrame& k) {
    Wrestler& w = *k.self;
    Vec3 d = sub(k.opp->parts[partPelvis]->position, w.parts[partPelvis]->position);
    // No turning while the foot targets are over 2.5 forward or back.
    if (w.footTarget[0].z * w.footTarget[0].z > 6.25f) k.turnGain = 0.0f;
    // Proportional to the sine of the angle to the opponent and capped at 0.04 rad, so a sine of
    // 0.2 gives 0.02 in size and the cap applies above 0.4.
    float turn = -0.1f * dot(d, k.s) / fsqrt(lengthSquared(d));
    if (turn * turn > 0.0016f) turn = turn < 0.0f ? -0.04f : 0.04f;
    if (std::isnan(turn)) turn = 0.0f;  // no opponent: d is zero
    turn = turn * k.turnGain;
    w.turn = turn;
    Vec3 right = w.footTarget[0];
    Vec3 left = w.footTarget[1];
    float ct = fcos(turn);
    float st = fsin(turn);
    // The left foot mirrors the right through the vertical axis, so only the right one is rotated.
    // A turn of 0.04 takes x 0.3, z 0 to about 0.2998 and -0.012.
    float x = ct * right.x + st * right.z;
    float z = ct * right.z - st * right.x;
    w.footTarget[0] = Vec3{x, right.y, z};
    w.footTarget[1] = Vec3{-x, left.y, -z};
    if (x < 0.2f) {
        w.footTarget[0] = right;
        w.footTarget[1] = left;
    }
}

// Pitch and roll lean the legs so that the predicted centre of mass comes
// back over the support point; the ramp fades the controller in.
void balancePitchRoll(ControlFrame& k) {
    Wrestler& w = *k.self;
    k.leanBias += 0.1f * k.crouch;
    Vec3 e20 = sub(add(k.c, scale(k.v, 20.0f)), k.S);
    w.balanceError = Vec3{e20.x, 0.0f, e20.z};
    // Closes 1% of the gap to 1 per step: from 0 it is about 0.63 after 100 steps.
    w.balanceRamp += (1.0f - w.balanceRamp) * 0.01f;

    Vec3 e15 = sub(add(k.c, scale(k.v, 15.0f)), k.S);
    float qp = (0.1f * (10.0f * w.pitchRate + w.pitch) + dot(k.f, e15)) * 0.04f + 0.00004f * dot(k.L, k.s) -
               w.pitchTrim;
    qp = limitCorrection(qp);
    qp *= w.balanceRamp;
    w.pitchRate += (qp - w.pitchRate) * 0.01f;
    // A leaky sum: with no crouch, a steady qp settles at four times its value, 0.01 giving 0.04,
    // and pitch decays when qp is 0.
    w.pitch = 0.8f * (w.pitch + qp + 0.1f * k.crouch);
    // The trim slowly absorbs a lasting lean and is subtracted from qp above, while the lean asked
    // for through leanBias is left out of it.
    w.pitchTrim += (w.pitch - k.leanBias - w.pitchTrim) * 0.004f;

    float qr = 0.002f * (dot(k.s, sub(k.c, k.S)) + 20.0f * dot(k.s, k.v)) + 0.00003f * dot(k.L, k.f);
    qr = limitCorrection(qr);
    qr *= w.balanceRamp;
    w.roll = 0.94f * (qr + w.roll) + 0.0047f * (w.weight - 0.5f) + 0.376f * w.turn;
}

namespace {

struct LegJoints {
    float sigma;
    int foot, hip, knee, ankle, shin;
};
const LegJoints legs[2] = {{1.0f, 0, jointRightHip, jointRightKnee, jointRightAnkle, partRightShin},
                           {-1.0f, 1, jointLeftHip, jointLeftKnee, jointLeftAnkle, partLeftShin}};

// Two-bone inverse kinematics from the hip to the foot target, leaned by
// bow, pitch and roll; the ankle keeps the sole level toward the balance.
void legTarget(ControlFrame& k, const LegJoints& leg, Vec3 up) {
    Wrestler& w = *k.self;
    float sigma = leg.sigma;
    Vec3 ft = w.footTarget[leg.foot];
    float h = 0.7f * (ft.x * up.x + ft.z * up.z) + 0.5f * sigma * w.roll - 2.0f * k.crouch;
    Vec3 v = sub(Vec3{0.0f, h, 0.0f}, ft);
    float len = fsqrt(lengthSquared(v));
    float lean = k.bow + w.pitch;
    rotateAboutAxis(v, Vec3{1.0f, 0.0f, 0.0f}, fcos(lean), fsin(lean));
    rotateAboutAxis(v, Vec3{0.0f, 0.0f, 1.0f}, fcos(w.roll), -fsin(w.roll));
    JointTarget& hip = w.pose[leg.hip];
    hip.swingTarget = normalized(negate(v));

    // cosBend stays within -1 to 1, which keeps the square root real. Equal segments of 4 with len
    // 8 give kb 1 and a straight knee; len 5.66 gives about 0 and a right angle.
    float kb = cosBend(w.thighLength, w.shinLength, len);
    w.pose[leg.knee].swingTarget = normalized(Vec3{0.0f, -kb, -fsqrt(1.0f - kb * kb)});

    // Minus c2 is the cosine of the angle at the hip between the thigh and the line to the foot.
    // Turning the thigh off that line by this angle lets the bent leg end on the target.
    float c2 = cosBend(w.thighLength, len, w.shinLength);
    hip.twistTarget = normalized(Vec3{sigma, 0.0f, -0.1f});
    rotateAboutAxis(hip.swingTarget, scale(hip.twistTarget, sigma), -c2, fsqrt(1.0f - c2 * c2));
    normalize(hip.swingTarget);

    Vec3 t = normalized(add(sub(k.S, add(k.c, scale(k.v, 20.0f))), Vec3{0.0f, 1.0f, 0.0f}));
    // Never tilt the foot more than 0.3 rad from straight down.
    if (t.y > -fcos(0.3f)) {
        t.y = -fsqrt(1.0f - t.y * t.y) / ftan(0.3f);
        normalize(t);
    }
    w.pose[leg.ankle].swingTarget = timesVector(w.parts[leg.shin]->orientation, t);
}

// At the limit of 4 the waist twist in trunkTargets is atan(4 / 40), about 0.1 rad.
float feetStagger(const Wrestler& w) { return clampf(w.footTarget[1].z - w.footTarget[0].z, -4.0f, 4.0f); }

struct ArmJoints {
    float sigma;
    int arm, shoulder, elbow, wrist;
};
const ArmJoints arms[2] = {{1.0f, 0, jointRightShoulder, jointRightElbow, jointRightWrist},
                           {-1.0f, 1, jointLeftShoulder, jointLeftElbow, jointLeftWrist}};

void armTarget(ControlFrame& k, const ArmJoints& arm, float dz) {
    Wrestler& w = *k.self;
    float sigma = arm.sigma;
    float r = k.reach[arm.arm];
    float bend = k.elbowBend[arm.arm];
    float wrist = k.wristAngle[arm.arm];
    float b = 3.0f * (w.pitch - 0.08f) + w.gestureArm - 2.0f * k.bow - 0.4f * k.crouch;
    JointTarget& shoulder = w.pose[arm.shoulder];
    shoulder.swingTarget =
        normalized(Vec3{0.3f * sigma, -fcos(b) - sigma * fsin(4.0f * w.roll), 0.05f * sigma * dz - fsin(b)});
    Vec3 d = k.reachDirection[arm.arm];
    rotateByVector(d, scale(shoulder.twistTarget, -0.75f * sigma * bend));
    // r blends from the balancing swing at 0 to the full reachDirection at 1.
    shoulder.swingTarget = normalized(add(scale(shoulder.swingTarget, 1.0f - r), scale(d, r)));

    float e = 0.66f - 0.2f * sigma * dz;
    if (e > 1.66f) e = 1.66f;
    float sb = fsin(bend);
    float cb = fcos(bend);
    // At r 0 the target is (sigma, 0, e); at r 1 it is the direction (1, 1.66) turned by bend and
    // mirrored by sigma.
    w.pose[arm.elbow].swingTarget = normalized(
        Vec3{sigma * ((1.66f * sb + cb) * r + (1.0f - r)), 0.0f, (1.66f * cb - sb) * r + (1.0f - r) * e});
    Vec3 bent = scale(Vec3{sigma * fcos(wrist), -fsin(wrist), 0.0f}, 1.0f - r);
    w.pose[arm.wrist].swingTarget = normalized(add(bent, scale(Vec3{sigma, 0.0f, 0.0f}, r)));
}

}  // namespace

void legTargets(ControlFrame& k) {
    Vec3 up = timesVector(k.self->parts[partPelvis]->orientation, Vec3{0.0f, 1.0f, 0.0f});
    for (const LegJoints& leg : legs) legTarget(k, leg, up);
}

void trunkTargets(ControlFrame& k) {
    Wrestler& w = *k.self;
    float dz = feetStagger(w);
    float r4 = w.roll / 4.0f;
    float p4 = w.pitch / 4.0f;
    w.pose[jointWaist].swingTarget = normalized(Vec3{fsin(r4), -fcos(r4) * fcos(p4), fsin(p4)});
    // The chest turns against the stagger of the feet.
    w.pose[jointWaist].twistTarget = normalized(Vec3{40.0f, 0.0f, -dz});
    float a = p4 - 0.9f * k.bow - k.nod;
    w.pose[jointNeck].swingTarget = normalized(Vec3{fsin(r4), -fcos(r4) * fcos(a), fsin(a)});
}

void armTargets(ControlFrame& k) {
    float dz = feetStagger(*k.self);
    for (const ArmJoints& arm : arms) armTarget(k, arm, dz);
}

// k.opp must point to a wrestler, because turnFeet reads its pelvis without a check.
void synthesisePosture(ControlFrame& k) {
    turnFeet(k);
    balancePitchRoll(k);
    legTargets(k);
    trunkTargets(k);
    armTargets(k);
}
