#include "wrestler/muscles.h"

#include "physics/body.h"
#include "physics/impulse.h"
#include "physics/joint.h"
#include "physics/mat3.h"
#include "wrestler/maths.h"
#include "wrestler/wrestler.h"

namespace {

// Orientations and targets stay fixed through a step's solver iterations
// (only velocities change), so each joint's alignment error and impulse
// scale are formed once per step and reused by the other 39 passes. The
// arithmetic is the same, so the impulses are bit for bit those of forming
// everything every pass.
struct MuscleCache {
    Vec3 alignment;
    float impulseScale;
};
MuscleCache cache[maxWrestlers][wrestlerJointCount];
bool cacheStale = true;

Vec3 alignmentError(const Joint& joint, const JointTarget& target) {
    const Body& a = *joint.body0;
    const Body& b = *joint.body1;
    Vec3 wT = transposeTimes(b.orientation, target.swingTarget);
    Vec3 wA = transposeTimes(a.orientation, joint.axis0);
    Vec3 e = scale(cross(wT, wA), 0.4f);
    Vec3 wT2 = transposeTimes(b.orientation, target.twistTarget);
    Vec3 wA2 = transposeTimes(a.orientation, joint.twist0);
    // Twist is corrected a quarter as hard as swing.
    return add(e, scale(cross(wT2, wA2), 0.4f * 0.25f));
}

float impulseScale(const Joint& joint) { return 0.7f / (joint.body1->invInertia + joint.body0->invInertia); }

// The servo: drive the relative angular velocity toward the alignment
// error, by at most `strength` per pass.
void servo(Joint& joint, Vec3 alignment, float scaleFactor, float strength) {
    Vec3 e = sub(alignment, sub(joint.body0->angularVelocity, joint.body1->angularVelocity));
    float len2 = lengthSquared(e);
    if (len2 > strength * strength) e = scale(e, strength / fsqrt(len2));
    applyAngularImpulsePair(joint, scale(e, scaleFactor));
}

void refreshCache() {
    for (int i = 0; i < wrestlerCount; ++i) {
        Wrestler& w = wrestlers[i];
        for (int j = 0; j < wrestlerJointCount; ++j) {
            cache[i][j].alignment = alignmentError(*w.joints[j], w.pose[j]);
            cache[i][j].impulseScale = impulseScale(*w.joints[j]);
        }
    }
    cacheStale = false;
}

}  // namespace

void applyMuscle(Joint& joint, const JointTarget& target) {
    servo(joint, alignmentError(joint, target), impulseScale(joint), target.strength);
}

void muscles() {
    if (cacheStale) refreshCache();
    for (int i = 0; i < wrestlerCount; ++i) {
        Wrestler& w = wrestlers[i];
        for (int j = 0; j < wrestlerJointCount; ++j) {
            servo(*w.joints[j], cache[i][j].alignment, cache[i][j].impulseScale, w.pose[j].strength);
        }
    }
}

void musclesNewStep() { cacheStale = true; }
