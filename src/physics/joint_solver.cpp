#include "physics/joint_solver.h"

#include "physics/impulse.h"
#include "physics/world.h"

namespace {

constexpr float angularDamping = 0.2f;
constexpr float pointBias = 0.03f;
constexpr float swingErrorFactor = 0.2f;
constexpr float twistErrorFactor = 0.04f;
constexpr float hingeSpringFactor = 0.01f;
constexpr float oneSidedFactor = 0.9f;

// The anchors in world coordinates; positions do not change during the
// solve, so the set-up's values serve every iteration.
struct JointPoints {
    Vec3 a, b;
};
JointPoints jointPoints[maxJoints];

float sqrtOf(float v) { return static_cast<float>(std::sqrt(static_cast<double>(v))); }
float cosOf(float v) { return static_cast<float>(std::cos(static_cast<double>(v))); }
float sinOf(float v) { return static_cast<float>(std::sin(static_cast<double>(v))); }

// Equal and opposite: A turns with +L, B with -L.
void turnApart(Joint& j, Vec3 l) {
    applyAngularImpulse(*j.body0, l);
    applyAngularImpulse(*j.body1, negate(l));
}

float inverseInertiaSum(const Joint& j) { return j.body0->invInertia + j.body1->invInertia; }

// Hinge: a weak spring turns the twist axes together, and the accumulated
// ratchet impulse of the last step is applied again.
void setUpHinge(Joint& j, Vec3 t) {
    turnApart(j, scale(t, hingeSpringFactor));
    j.limitFlags |= jointHingeActive;
    j.twistAxis = normalized(t);
    turnApart(j, scale(j.twistAxis, j.twistImpulse));
}

// Twist limit, measured after carrying a2 back along the swing so that
// swinging alone does not count as twisting.
void setUpTwistLimit(Joint& j, Vec3 cHat, float s2, Vec3 a1, Vec3 b1, Vec3 a2, Vec3 b2, Vec3 t) {
    float theta = static_cast<float>(std::atan2(static_cast<double>(sqrtOf(s2)), static_cast<double>(dot(b1, a1))));
    Vec3 carried = a2;
    rotateAboutAxis(carried, cHat, cosOf(-theta), sinOf(-theta));
    float s3 = lengthSquared(t);
    if (!(s3 > j.twistLimit)) {
        j.twistImpulse = 0.0f;
        return;
    }
    j.limitFlags |= jointTwistActive;
    Vec3 w = cross(carried, b2);
    float half = theta / 2.0f;
    rotateAboutAxis(w, cHat, cosOf(half), sinOf(half));
    j.twistAxis = normalized(w);
    float lambda = (sqrtOf(s3) - sqrtOf(j.twistLimit)) * twistErrorFactor / inverseInertiaSum(j) + j.twistImpulse;
    turnApart(j, scale(j.twistAxis, lambda));
}

void setUpSwingLimit(Joint& j, Vec3 cHat, float s2) {
    if (!(s2 >= j.swingLimit)) return;
    j.limitFlags |= jointSwingActive;
    j.swingAxis = cHat;
    float lambda = (sqrtOf(s2) - sqrtOf(j.swingLimit)) * swingErrorFactor / inverseInertiaSum(j) + j.swingImpulse;
    turnApart(j, scale(cHat, lambda));
}

// Only stops the pair from turning further into the limit (λ ≥ 0).
void solveOneSided(Joint& j, Vec3 axis, float& accumulated) {
    Body& a = *j.body0;
    Body& b = *j.body1;
    float rate = dot(sub(a.angularVelocity, b.angularVelocity), axis);
    float lambda = oneSidedFactor / inverseInertiaSum(j) * rate + accumulated;
    if (lambda < 0.0f) lambda = 0.0f;
    float delta = lambda - accumulated;
    accumulated = lambda;
    turnApart(j, scale(axis, delta));
}

}  // namespace

void setUpJoint(Joint& j, int slot) {
    Body& a = *j.body0;
    Body& b = *j.body1;
    Vec3 l = scale(sub(a.angularVelocity, b.angularVelocity), -angularDamping / inverseInertiaSum(j));
    applyAngularImpulsePair(j, l);
    j.limitFlags = 0;
    Vec3 pa = add(transposeTimes(a.orientation, j.anchor0), a.position);
    Vec3 pb = add(transposeTimes(b.orientation, j.anchor1), b.position);
    jointPoints[slot] = JointPoints{pa, pb};
    j.invK = cofactorInverse(sum(effectiveMassMatrix(a, pa, pa), effectiveMassMatrix(b, pb, pb)));
    Vec3 a1 = transposeTimes(a.orientation, j.axis0);
    Vec3 b1 = transposeTimes(b.orientation, j.axis1);
    Vec3 c = cross(a1, b1);
    Vec3 cHat = normalized(c);
    float s2 = lengthSquared(c);
    Vec3 a2 = transposeTimes(a.orientation, j.twist0);
    Vec3 b2 = transposeTimes(b.orientation, j.twist1);
    Vec3 t = cross(a2, b2);
    if (j.hingeSpring != 0.0f) {
        setUpHinge(j, t);
    } else {
        setUpTwistLimit(j, cHat, s2, a1, b1, a2, b2, t);
    }
    setUpSwingLimit(j, cHat, s2);
}

void solveJoint(Joint& j, int slot) {
    Body& a = *j.body0;
    Body& b = *j.body1;
    Vec3 pa = jointPoints[slot].a, pb = jointPoints[slot].b;
    // No accumulation: the bias term alone pulls the anchors together.
    Vec3 dv = sub(pointVelocity(a, pa), pointVelocity(b, pb));
    Vec3 impulse = transposeTimes(j.invK, sub(dv, scale(sub(pb, pa), pointBias)));
    if (!a.fixed) applyImpulseAt(a, pa, negate(impulse));
    if (!b.fixed) applyImpulseAt(b, pb, impulse);
    if (j.limitFlags & jointHingeActive) solveOneSided(j, j.twistAxis, j.twistImpulse);
    if (j.limitFlags & jointSwingActive) solveOneSided(j, j.swingAxis, j.swingImpulse);
    if (j.limitFlags & jointTwistActive) solveOneSided(j, j.twistAxis, j.twistImpulse);
}
