#include "wrestler/muscles.h"

#include "physics/body.h"
#include "physics/impulse.h"
#include "physics/joint.h"
#include "physics/mat3.h"
#include "wrestler/maths.h"
#include "wrestler/wrestler.h"

void applyMuscle(Joint& joint, const JointTarget& target) {
    Body& a = *joint.body0;
    Body& b = *joint.body1;
    Vec3 wT = transposeTimes(b.orientation, target.swingTarget);
    Vec3 wA = transposeTimes(a.orientation, joint.axis0);
    Vec3 e = scale(cross(wT, wA), 0.4f);
    Vec3 wT2 = transposeTimes(b.orientation, target.twistTarget);
    Vec3 wA2 = transposeTimes(a.orientation, joint.twist0);
    // Twist is corrected a quarter as hard as swing.
    e = add(e, scale(cross(wT2, wA2), 0.4f * 0.25f));
    e = sub(e, sub(a.angularVelocity, b.angularVelocity));
    float limit = target.strength;
    float len2 = lengthSquared(e);
    if (len2 > limit * limit) e = scale(e, limit / fsqrt(len2));
    applyAngularImpulsePair(joint, scale(e, 0.7f / (b.invInertia + a.invInertia)));
}

void muscles() {
    for (int i = 0; i < wrestlerCount; ++i) {
        Wrestler& w = wrestlers[i];
        for (int j = 0; j < wrestlerJointCount; ++j) applyMuscle(*w.joints[j], w.pose[j]);
    }
}
