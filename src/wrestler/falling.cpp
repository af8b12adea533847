/*
 * Takes a wrestler from a fall back to its feet. knockDownTest switches the gait to limp or
 * swimming, and the step function of that gait then writes the joint targets itself, in place of
 * the standing posture. Limp turns into lying once the body settles; lying either runs the get-up
 * sequence or, on the back, goes through rolling and limp again. stepTimer is the clock of these
 * gaits, and recoveryPhase changes meaning with them: roll progress, hip angle or swimming stroke,
 * so a gait that uses it must start from a suitable value.
 */
#include "wrestler/falling.h"

#include "physics/body.h"
#include "physics/mat3.h"
#include "wrestler/behaviour.h"
#include "wrestler/control_frame.h"
#include "wrestler/maths.h"
#include "wrestler/sensing.h"
#include "wrestler/wrestler.h"

// Starts a step's pose afresh. The gaits below rotate the swing targets in place, so without this
// copy their rotations would add up from step to step.
void copyRestPose(Wrestler& w, float strength) {
    for (int j = 0; j < wrestlerJointCount; ++j) {
        w.pose[j] = w.restPose[j];
        w.pose[j].strength = strength;
    }
}

namespace {

bool isDown(int gait) {
    return gait == gaitLimp || gait == gaitLying || gait == gaitRolling || gait == gaitSwimming;
}

float meanFootHeight(const Wrestler& x) {
    return (x.parts[partRightFoot]->position.y + x.parts[partLeftFoot]->position.y) * 0.5f;
}

// A standing winner nods at the loser's fall.
void nodAtFall(const Wrestler& fallen, const BoutView& bout) {
    for (int i = 0; i < wrestlerCount; ++i) {
        Wrestler& x = wrestlers[i];
        if (&x == &fallen) continue;
        bool standing = x.parts[partHead]->position.y > meanFootHeight(x) + 3.0f;
        // A wrestler already nodding or bowing is not in these states, so a second fall does not
        // restart its gesture.
        bool waiting = x.ceremony == Ceremony::AfterBout || x.ceremony == Ceremony::Sway;
        if (standing && bout.phase == BoutPhase::Decided && waiting && lengthSquared(x.balanceError) < 1.96f)
            nod(x, bout.sounds);
    }
}

}  // namespace

void knockDownTest(ControlFrame& k) {
    Wrestler& w = *k.self;
    // The isDown test makes one fall count once, although the head stays low for many steps.
    if (w.parts[partHead]->position.y < k.S.y + 9.3f && !isDown(w.gait)) {
        w.gait = gaitLimp;
        k.bout->knockdowns[wrestlerIndex(&w)] += 1;
        nodAtFall(w, *k.bout);
    }
    // Comes last so that water overrides a limp gait set just above; the knockdown still counts.
    if (w.parts[partPelvis]->position.y < waterLevel + 1.5f) w.gait = gaitSwimming;
}

namespace {

struct ArmProp {
    int hand, shoulder, elbow;
};
const ArmProp armProps[2] = {{partRightHand, jointRightShoulder, jointRightElbow},
                             {partLeftHand, jointLeftShoulder, jointLeftElbow}};

// A figure lying with its trunk off the ground for a while lifts its low
// hands a little, propping itself.
void propHands(ControlFrame& k) {
    Wrestler& w = *k.self;
    int since = k.bout->frames - 100;
    // Neither chest nor head has touched the ground in the last 100 steps.
    if (!(w.parts[partChest]->groundStep < since && w.parts[partHead]->groundStep < since)) return;
    for (const ArmProp& arm : armProps) {
        if (!(w.parts[arm.hand]->position.y < k.S.y + 3.0f)) continue;
        w.pose[arm.shoulder].strength = 0.01f;
        w.pose[arm.elbow].strength = 0.01f;
        // World up, expressed in chest coordinates.
        w.pose[arm.shoulder].swingTarget = timesVector(w.parts[partChest]->orientation, Vec3{0.0f, 1.0f, 0.0f});
        w.pose[arm.elbow].swingTarget = w.restPose[arm.elbow].swingTarget;
    }
}

}  // namespace

void gaitLimpStep(ControlFrame& k) {
    Wrestler& w = *k.self;
    // Zero strength leaves the joints slack. propHands has to come after this, or its arm targets
    // would be wiped.
    for (JointTarget& t : w.pose) t = JointTarget{{0, 0, 0}, {0, 0, 0}, 0.0f};
    if (w.stepTimer >= 8000 || motionMeasure(w) < 2.0f) {
        w.stepTimer = 0;
        w.gait = gaitLying;
    }
    propHands(k);
    w.stepTimer += 1;
}

namespace {

// The get-up sequence's rotation amounts of one step.
struct GetUpAngles {
    float e;     // elbow
    float k;     // shoulder about the vertical
    float m;     // shoulder about the forward axis
    float knee;
    float hip;
    // Ends the sequence, whether it succeeded or was given up; standUp tells the two apart by head
    // height.
    bool done;
};

// Lying on a side for long: give up the sequence and stand where it is.
void getUpBalancePhase(ControlFrame& k, int t, GetUpAngles& g) {
    Wrestler& w = *k.self;
    float p3 = 0.01f * static_cast<float>(t - 300);
    if (p3 > 1.0f) p3 = 1.0f;
    // Forward error of the mass centre as predicted 20 steps ahead, relative to the support point.
    float bf = dot(k.f, sub(add(k.c, scale(k.v, 20.0f)), k.S));
    // The knees unfold slowly: the rate climbs from 0 at step 300 to about 1.7% per step at step
    // 400.
    w.kneeBend -= (1.0f - fexp(-2.0f * p3)) * w.kneeBend * 0.02f;
    g.knee = w.kneeBend;
    if (t > 10000) {
        // Final phase: straighten the arms and legs while the hips unbend.
        float p4 = clampf(static_cast<float>(t - 20000) / 150.0f, 0.0f, 1.0f);
        float q = ease(p4);
        g.e += 0.6f * q;
        g.k += 2.7f * q;
        g.m = 2.5f * q;
        int since = k.bout->frames - 300;
        if (w.parts[partRightFoot]->groundStep < since || w.parts[partLeftFoot]->groundStep < since) g.done = true;
        // The knee bend reacts mainly to the change of the forward error since the last step (0.1)
        // and only weakly to its size (0.002).
        w.kneeBend = w.kneeBend + 0.1f * (bf - w.prevForwardError) + 0.002f * bf - 0.01f * (0.2f - w.kneeBend);
        g.knee = w.kneeBend;
        if (w.kneeBend < 0.1f) g.done = true;
        if (w.recoveryPhase <= 0.22f) {
            g.done = true;
        } else {
            // The hips open by at most 0.05 per step, and more slowly when off balance: at angle
            // 2.5 and p4 = 1, an error of 3 gives 2.45 / 28 * 0.35 = 0.03. At full rate, 2.5 falls
            // to 0.22 in about 46 steps.
            float dec = (w.recoveryPhase - 0.05f) / (3.0f * bf * bf + 1.0f) * p4 * p4 * 0.35f;
            w.recoveryPhase -= dec < 0.05f ? dec : 0.05f;
        }
        if (w.recoveryPhase > 2.5f) w.recoveryPhase = 2.5f;
        g.hip = w.recoveryPhase;
    }
    // Direction from the predicted mass centre down to the support. The extra 5 downward softens
    // it: an offset of 1 at height 3 leans 7 degrees instead of 18, before the small forward term.
    Vec3 tilt = normalized(sub(add(sub(k.S, add(k.c, scale(k.v, 20.0f))), Vec3{0.0f, -5.0f, 0.0f}), scale(k.f, 0.1f)));
    // Balanced within 0.1 rad over the feet: the final phase begins.
    if (tilt.y < -fcos(0.1f) && t < 20000) w.stepTimer = 20000;
    // Limits the lean to 0.3 rad from straight down: y is set to the horizontal length over
    // tan(0.3), then the vector is made unit length again. Needing this limit after step 600 ends
    // the attempt.
    if (tilt.y > -fcos(0.3f)) {
        tilt.y = -fsqrt(1.0f - tilt.y * tilt.y) / ftan(0.3f);
        normalize(tilt);
        if (t > 600) g.done = true;
    }
    const int ankles[2][2] = {{jointRightAnkle, partRightShin}, {jointLeftAnkle, partLeftShin}};
    for (const auto& a : ankles) {
        // The same direction in shin coordinates, limited to 0.5 rad for the ankle.
        Vec3 u = timesVector(w.parts[a[1]]->orientation, tilt);
        if (u.y > -fcos(0.5f)) {
            u.y = -fsqrt(1.0f - u.y * u.y) / ftan(0.5f);
            normalize(u);
        }
        w.pose[a[0]].swingTarget = u;
    }
    w.prevForwardError = bf;
}

void getUpPhases(ControlFrame& k, int t, GetUpAngles& g) {
    Wrestler& w = *k.self;
    Vec3 side = transposeTimes(w.parts[partPelvis]->orientation, Vec3{1.0f, 0.0f, 0.0f});
    // The pelvis x axis is more than 30 degrees off the horizontal (sine above 0.5), so the figure
    // lies on its side.
    if (side.y * side.y > 0.25f && t > 300) g.done = true;
    float p1 = 0.01f * static_cast<float>(t - 100);
    if (p1 > 1.0f) p1 = 1.0f;
    g.hip = g.knee = 2.5f * ease(p1);
    // The arms' second movement, over steps 170 to 320. Its base values 2.0 and 1.0 are those
    // gaitLyingStep already holds by then, which keeps the join smooth.
    if (t > 170) {
        float p2 = static_cast<float>(t - 170) / 150.0f;
        if (p2 > 1.0f) p2 = 1.0f;
        g.e = 2.0f - 1.8f * ease(p2);
        g.k = 1.0f - 2.5f * ease(p2);
    }
    // Hands the folded angles to the balance phase, which adjusts them itself after step 300.
    // Writing them later would undo its progress.
    if (t > 170 && t <= 300) {
        w.kneeBend = g.knee;
        w.recoveryPhase = g.hip;
    }
    if (t > 300) getUpBalancePhase(k, t, g);
}

// Resets the balance state and tries to stand. The head must be 10.0 above the support, more than
// the 9.3 of knockDownTest, so a figure that passes is not at once counted as fallen again. Only a
// success adds to getups.
void standUp(ControlFrame& k) {
    Wrestler& w = *k.self;
    w.balanceRamp = 0.0f;
    w.gait = gaitStanding;
    w.footTarget[0] = Vec3{0.3f, w.standHeight, 0.0f};
    w.footTarget[1] = Vec3{-0.3f, w.standHeight, 0.0f};
    // Still too low: fall back to limp.
    if (w.parts[partHead]->position.y < k.S.y + 10.0f) w.gait = gaitLimp;
    w.stepTimer = 0;
    w.pitch = w.pitchRate = w.pitchTrim = w.roll = 0.0f;
    w.weight = 0.5f;
    if (w.gait == gaitStanding) k.bout->getups[wrestlerIndex(&w)] += 1;
}

// Turns the angles into rotations of the rest pose, mirrored for the left side by sigma. The
// targets must be fresh from copyRestPose.
void applyGetUpRotations(Wrestler& w, const GetUpAngles& g) {
    const int sides[2][4] = {{jointRightShoulder, jointRightElbow, jointRightHip, jointRightKnee},
                             {jointLeftShoulder, jointLeftElbow, jointLeftHip, jointLeftKnee}};
    for (int i = 0; i < 2; ++i) {
        float sigma = i == 0 ? 1.0f : -1.0f;
        rotateByVector(w.pose[sides[i][0]].swingTarget, Vec3{0.0f, -sigma * g.k, 0.0f});
        rotateByVector(w.pose[sides[i][0]].swingTarget, Vec3{0.0f, 0.0f, sigma * g.m});
        rotateByVector(w.pose[sides[i][1]].swingTarget, Vec3{0.0f, -sigma * g.e, 0.0f});
        rotateByVector(w.pose[sides[i][2]].swingTarget, Vec3{g.hip, -0.3f * sigma, 0.0f});
        rotateByVector(w.pose[sides[i][3]].swingTarget, Vec3{-g.knee, 0.0f, 0.0f});
    }
}

}  // namespace

void gaitLyingStep(ControlFrame& k) {
    Wrestler& w = *k.self;
    int t = w.stepTimer;
    w.drive = Vec3{0, 0, 0};
    float fade = 0.00025f * static_cast<float>(t);
    // The strength grows from 0 to its cap of 0.05 at step 200, so the body does not snap into the
    // pose.
    copyRestPose(w, fade < 0.05f ? fade : 0.05f);
    // The elbow angle stays 0 until about step 28 and reaches 2.0 near step 139.
    GetUpAngles g{clampf(0.018f * static_cast<float>(t) - 0.5f, 0.0f, 2.0f), 1.0f, 0.0f, 0.0f, 0.0f, false};
    if (t == 100) {
        Vec3 up = transposeTimes(w.parts[partPelvis]->orientation, Vec3{0.0f, 0.0f, 1.0f});
        if (up.y > 0.0f) {
            // Lying on the back: roll over first, each time to the other side.
            w.rollSide = 1 - w.rollSide;
            w.stepTimer = 0;
            w.recoveryPhase = 0.0f;
            w.gait = gaitRolling;
            // Keeps the get-up phases from running in the step that switches to rolling.
            t = 0;
        }
    }
    if (t > 100) getUpPhases(k, t, g);
    if (g.done) standUp(k);
    applyGetUpRotations(w, g);
    w.stepTimer += 1;
}

void gaitRollingStep(ControlFrame& k) {
    Wrestler& w = *k.self;
    float fade = 0.00025f * static_cast<float>(w.stepTimer);
    copyRestPose(w, fade < 0.05f ? fade : 0.05f);
    Vec3 u = transposeTimes(w.parts[partPelvis]->orientation, Vec3{0.0f, 0.0f, 1.0f});
    // Progress is made only while the pelvis z axis is at least 37 degrees off the vertical;
    // otherwise it is lost twice as fast. Reaching 4.6 takes about 115 tilted steps.
    if (u.x * u.x + u.z * u.z > 0.36f) {
        w.recoveryPhase += 0.04f;
    } else if (w.recoveryPhase > 0.0f) {
        w.recoveryPhase -= 0.08f;
    }
    if (w.recoveryPhase > 4.6f || w.stepTimer > 600) {
        w.stepTimer = 0;
        w.gait = gaitLimp;
    }
    float r = w.recoveryPhase;
    bool rightLeads = w.rollSide != 0;
    float sigma = rightLeads ? 1.0f : -1.0f;
    Vec3& leadShoulder = w.pose[rightLeads ? jointRightShoulder : jointLeftShoulder].swingTarget;
    Vec3& otherShoulder = w.pose[rightLeads ? jointLeftShoulder : jointRightShoulder].swingTarget;
    Vec3& leadHip = w.pose[rightLeads ? jointRightHip : jointLeftHip].swingTarget;
    Vec3& otherHip = w.pose[rightLeads ? jointLeftHip : jointRightHip].swingTarget;
    rotateByVector(leadShoulder, Vec3{0.0f, sigma * (1.0f + 0.3f * r), 0.0f});
    leadShoulder = normalized(add(leadShoulder, Vec3{-0.2f * sigma * r, 0.5f * r, 0.0f}));
    rotateByVector(otherShoulder, Vec3{0.0f, 1.1f * sigma * (1.0f - r), 0.0f});
    rotateByVector(leadHip, Vec3{0.9f - r, 1.5f * sigma * r, -1.2f * sigma});
    rotateByVector(otherHip, Vec3{-0.3f * (1.0f - r), 0.0f, 0.0f});
    // Stuck still on the back: give up sooner.
    if (w.stepTimer > 100 && motionMeasure(w) < 0.5f) w.stepTimer += 10;
    w.stepTimer += 1;
}

void gaitSwimmingStep(ControlFrame& k) {
    Wrestler& w = *k.self;
    copyRestPose(w, 0.005f);
    float x = row(w.parts[partHead]->orientation, 2).y;
    // The stroke's speed follows the head's tilt; it stops when the head's z axis is level and
    // runs backwards when x is negative.
    w.recoveryPhase -= 0.05f * x;
    float a0 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    if (std::fabs(x) >= 0.3f) {
        // Removes the dead zone without a jump: x = 0.5 gives 0.2 and x = -0.5 gives -0.2. The
        // test above also keeps x = 0 out of the division.
        float y = x - 0.3f * x / std::fabs(x);
        if (y < 0.0f) {
            a0 = -1.5f * y;
            a1 = 0.4f * y;
            a2 = 0.6f * y;
        }
        if (y > 0.0f) {
            a1 = 1.5f * y;
            a2 = 0.3f * y;
        }
    }
    float ph = w.recoveryPhase;
    float sinPh = fsin(ph);
    float cosPh = fcos(ph);
    const int legs[2][2] = {{jointRightHip, jointRightKnee}, {jointLeftHip, jointLeftKnee}};
    const int arms[2][2] = {{jointRightShoulder, jointRightWrist}, {jointLeftShoulder, jointLeftWrist}};
    for (int i = 0; i < 2; ++i) {
        float sigma = i == 0 ? 1.0f : -1.0f;
        rotateByVector(w.pose[legs[i][0]].swingTarget, Vec3{a1 + 0.3f * sigma * sinPh, -0.3f * sigma, 0.0f});
        rotateByVector(w.pose[legs[i][1]].swingTarget, Vec3{0.3f * sigma * sinPh - a0, 0.0f, 0.0f});
    }
    w.pose[jointNeck].swingTarget = normalized(Vec3{0.0f, -fcos(a2), fsin(a2)});
    w.pose[jointNeck].strength = 0.0008f;
    for (int i = 0; i < 2; ++i) {
        float sigma = i == 0 ? 1.0f : -1.0f;
        // The sign flips both cosine and sine, so the arms circle half a turn apart.
        w.pose[arms[i][0]].swingTarget = normalized(Vec3{0.4f * sigma, -sigma * cosPh, 0.5f - sigma * sinPh});
        w.pose[arms[i][1]].swingTarget = Vec3{sigma, 0.0f, 0.0f};
    }
    w.stepTimer += 1;
}
