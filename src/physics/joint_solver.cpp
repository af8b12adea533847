/*
 * Pulls the anchors of jointed bodies together and keeps their swing and twist near the limits.
 * Set-up applies damping, error pushes and warm starts straight to the Body velocities and leaves
 * one row per joint in built; orderJoints copies these to rows, and the iterations then work on
 * rows and solverBodies alone. finishJoints carries the limit impulses back for the next step's
 * set-up. The arrays and rowCount are file-wide, so one step must finish before another begins.
 */
#include "physics/joint_solver.h"

#include "physics/impulse.h"
#include "physics/solver_bodies.h"
#include "physics/world.h"
#include "platform/debug_assert.h"

namespace {

constexpr float angularDamping = 0.2f;
constexpr float pointBias = 0.03f;
constexpr float swingErrorFactor = 0.2f;
constexpr float twistErrorFactor = 0.04f;
constexpr float hingeSpringFactor = 0.01f;
constexpr float oneSidedFactor = 0.9f;

// What an iteration reads of one joint, in run order. Positions do not
// change during the solve, so the anchors, their arms from the body
// origins and the bias toward each other serve every iteration as the
// set-up formed them.
struct alignas(16) JointRow {
    CrossFactor arm0, arm1;  // world anchor minus body position
    Packed3 drift;           // (anchor1 - anchor0) × pointBias
    PackedRows invK;
    Packed3 swingAxis, twistAxis;
    float swingImpulse, twistImpulse;
    float limitGain;  // oneSidedFactor / (invInertia0 + invInertia1)
    int32_t body0, body1;  // solver bodies
    Joint* joint;
    int32_t limitFlags;
    uint8_t moves0, moves1;
};
JointRow built[maxJoints];
JointRow rows[maxJoints];
int rowCount;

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
    // t is not normalized, so the spring push fades as the twist axes line up and the cross
    // product shrinks.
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
        // Clearing the impulse keeps an old push from being applied again when the limit is next
        // reached.
        j.twistImpulse = 0.0f;
        return;
    }
    j.limitFlags |= jointTwistActive;
    Vec3 w = cross(carried, b2);
    // Half the angle with the opposite sign to the carry: a swing of 0.6 carries a2 by -0.6, then
    // turns the axis back by 0.3.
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
    // Both values are squared lengths, hence the roots: s2 of 0.36 against a limit of 0.25 is an
    // error of 0.1, which adds 0.02 over the inverse inertia sum to the kept impulse.
    float lambda = (sqrtOf(s2) - sqrtOf(j.swingLimit)) * swingErrorFactor / inverseInertiaSum(j) + j.swingImpulse;
    turnApart(j, scale(cHat, lambda));
}

// Only stops the pair from turning further into the limit (λ ≥ 0).
[[gnu::always_inline]] inline void solveOneSided(const JointRow& r, Packed3 axis, float& accumulated) {
    SolverBody& a = solverBodies[r.body0];
    SolverBody& b = solverBodies[r.body1];
    float rate = dot(sub(a.angularVelocity, b.angularVelocity), axis);
    float lambda = r.limitGain * rate + accumulated;
    // The clamp is on the running total, not on this pass's change: with 2 accumulated and a
    // correction of -3 the total stops at 0 and delta is -2, taking back just what was given.
    if (lambda < 0.0f) lambda = 0.0f;
    float delta = lambda - accumulated;
    accumulated = lambda;
    Packed3 l = scale(axis, delta);
    if (r.moves0) a.angularVelocity = sub(a.angularVelocity, mul(l, a.invInertia));
    if (r.moves1) b.angularVelocity = sub(b.angularVelocity, mul(negate(l), b.invInertia));
}

// Angular velocity has the opposite sign to the textbook one: a point moves at arm × ω, which is
// why push subtracts its angular part.
Packed3 velocityAt(const SolverBody& b, const CrossFactor& arm) { return add(b.velocity, cross(arm, b.angularVelocity)); }

void push(SolverBody& b, const CrossFactor& arm, Packed3 impulse) {
    b.angularVelocity = sub(b.angularVelocity, mul(cross(arm, impulse), b.invInertia));
    b.velocity = add(b.velocity, mul(impulse, b.invMass));
}

// No accumulation: the bias term alone pulls the anchors together.
void solveRow(JointRow& r) {
    SolverBody& a = solverBodies[r.body0];
    SolverBody& b = solverBodies[r.body1];
    Packed3 va = r.moves0 ? velocityAt(a, r.arm0) : packedZero();
    Packed3 vb = r.moves1 ? velocityAt(b, r.arm1) : packedZero();
    // Aims for va - vb = drift. With both bodies at rest and anchor1 ahead by 1 in x, body0 is
    // pushed toward +x and body1 back, so that the anchors close at 0.03 per step.
    Packed3 impulse = transposeTimes(r.invK, sub(sub(va, vb), r.drift));
    if (r.moves0) push(a, r.arm0, negate(impulse));
    if (r.moves1) push(b, r.arm1, impulse);
    // Each limit sees the spins left by the point push. Hinge and twist limit can share an axis
    // and an impulse because set-up activates at most one of them.
    if (r.limitFlags & jointHingeActive) solveOneSided(r, r.twistAxis, r.twistImpulse);
    if (r.limitFlags & jointSwingActive) solveOneSided(r, r.swingAxis, r.swingImpulse);
    if (r.limitFlags & jointTwistActive) solveOneSided(r, r.twistAxis, r.twistImpulse);
}

}  // namespace

void setUpJoint(Joint& j) {
    Body& a = *j.body0;
    Body& b = *j.body1;
    // applyAngularImpulsePair gives body0 -L, so this takes a fifth off the relative spin, from 1
    // to 0.8.
    Vec3 l = scale(sub(a.angularVelocity, b.angularVelocity), -angularDamping / inverseInertiaSum(j));
    applyAngularImpulsePair(j, l);
    j.limitFlags = 0;
    Vec3 pa = add(transposeTimes(a.orientation, j.anchor0), a.position);
    Vec3 pb = add(transposeTimes(b.orientation, j.anchor1), b.position);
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
    KV_ASSERT(rowCount < maxJoints);
    JointRow& r = built[rowCount++];
    r.arm0 = crossFactor(sub(pa, a.position));
    r.arm1 = crossFactor(sub(pb, b.position));
    r.drift = pack(scale(sub(pb, pa), pointBias));
    r.invK = packRows(j.invK);
    r.swingAxis = pack(j.swingAxis);
    r.twistAxis = pack(j.twistAxis);
    // The error push from set-up is not counted here, so the clamp can take back the warm start
    // but not that push.
    r.swingImpulse = j.swingImpulse;
    r.twistImpulse = j.twistImpulse;
    r.limitGain = oneSidedFactor / inverseInertiaSum(j);
    r.body0 = useSolverBody(a);
    r.body1 = useSolverBody(b);
    r.joint = &j;
    r.limitFlags = j.limitFlags;
    r.moves0 = !a.fixed;
    r.moves1 = !b.fixed;
}

void beginJoints() { rowCount = 0; }

void orderJoints() {
    static RowBodies links[maxJoints];
    static int order[maxJoints];
    for (int i = 0; i < rowCount; ++i) links[i] = RowBodies{built[i].body0, built[i].body1, built[i].moves0 != 0, built[i].moves1 != 0};
    orderRows(links, rowCount, order);
    // solveJoints and finishJoints read only rows, so without this copy they would use an earlier
    // step's joints.
    for (int i = 0; i < rowCount; ++i) rows[i] = built[order[i]];
}

void solveJoints() {
    for (int i = 0; i < rowCount; ++i) solveRow(rows[i]);
}

void finishJoints() {
    for (int i = 0; i < rowCount; ++i) {
        rows[i].joint->swingImpulse = rows[i].swingImpulse;
        rows[i].joint->twistImpulse = rows[i].twistImpulse;
    }
}
