#include "physics/contact_solver.h"

#include "physics/impulse.h"
#include "physics/solver_bodies.h"
#include "physics/world.h"

namespace {

constexpr float frictionSquared = 0.81f;  // friction coefficient 0.9, compared on squares
constexpr float friction = 0.9f;

// What an iteration reads of one contact, in run order. The arms are the
// contact point relative to each body's origin: positions do not move
// during the solve, so they are the very values every iteration would
// compute again. Fixed bodies neither move nor are pushed.
struct alignas(16) ContactRow {
    CrossFactor armA, armB;
    PackedRows invK;  // inverse effective mass at the point
    Packed3 normal;
    Packed3 impulse;
    int32_t a, b;     // solver bodies
    int32_t passes;   // iterations the contact takes part in
    int32_t contact;  // index in world.contacts
    uint8_t movesA, movesB;
};
ContactRow rows[maxContacts];
// Rows still taking part, at the front of rows, and the fewest passes among
// them: when an iteration reaches it, rows that have run out leave.
int activeRows;
int32_t nextDropOut;

int32_t fewestPasses() {
    int32_t fewest = INT32_MAX;
    for (int i = 0; i < activeRows; ++i)
        if (rows[i].passes < fewest) fewest = rows[i].passes;
    return fewest;
}

// Keeps the order of the rows that stay, so each body still sees its rows
// in the same order; a leaving row's impulse is final.
void dropFinishedRows(int iteration) {
    int kept = 0;
    for (int i = 0; i < activeRows; ++i) {
        if (rows[i].passes > iteration) {
            if (kept != i) rows[kept] = rows[i];
            kept += 1;
        } else {
            world.contacts[rows[i].contact].impulse = unpack(rows[i].impulse);
        }
    }
    activeRows = kept;
    nextDropOut = fewestPasses();
}

Packed3 velocityAt(const SolverBody& body, const CrossFactor& arm) {
    return add(body.velocity, cross(arm, body.angularVelocity));
}

void push(SolverBody& body, const CrossFactor& arm, Packed3 impulse) {
    body.angularVelocity = sub(body.angularVelocity, mul(cross(arm, impulse), body.invInertia));
    body.velocity = add(body.velocity, mul(impulse, body.invMass));
}

[[gnu::always_inline]] inline void pushApart(const ContactRow& r, Packed3 delta) {
    if (r.movesA) push(solverBodies[r.a], r.armA, negate(delta));
    if (r.movesB) push(solverBodies[r.b], r.armB, delta);
}

// The impulse that would stop all relative motion at the point, clamped to
// push only and to the friction cone.
Packed3 clampedImpulse(const ContactRow& r) {
    Packed3 va = r.movesA ? velocityAt(solverBodies[r.a], r.armA) : packedZero();
    Packed3 vb = r.movesB ? velocityAt(solverBodies[r.b], r.armB) : packedZero();
    Packed3 j = add(transposeTimes(r.invK, sub(va, vb)), r.impulse);
    float jn = dot(j, r.normal);
    if (jn < 0.0f) return packedZero();
    Packed3 normalPart = scale(r.normal, jn);
    Packed3 jt = sub(j, normalPart);
    float tangential = lengthSquared(jt);
    if (tangential != 0.0f && jn * jn * frictionSquared < tangential) jt = scale(jt, jn * friction / packedSqrt(tangential));
    return add(jt, normalPart);
}

// Rows first..first+count-1 (count at most 4) from the contacts order
// names, their matrices and arms worked side by side, a contact per lane;
// lanes beyond count repeat the last contact and are dropped.
void setUpRows(int first, int count, const int* order, const RowBodies* links) {
    const Contact* c[4];
    for (int l = 0; l < 4; ++l) c[l] = &world.contacts[order[first + (l < count ? l : count - 1)]];
    auto lanes = [&c](auto field) { return lanesOf(field(*c[0]), field(*c[1]), field(*c[2]), field(*c[3])); };
    LanePoints point{lanes([](const Contact& k) { return k.point.x; }), lanes([](const Contact& k) { return k.point.y; }),
                     lanes([](const Contact& k) { return k.point.z; })};
    LanePoints positionA{lanes([](const Contact& k) { return k.bodyA->position.x; }),
                         lanes([](const Contact& k) { return k.bodyA->position.y; }),
                         lanes([](const Contact& k) { return k.bodyA->position.z; })};
    LanePoints positionB{lanes([](const Contact& k) { return k.bodyB->position.x; }),
                         lanes([](const Contact& k) { return k.bodyB->position.y; }),
                         lanes([](const Contact& k) { return k.bodyB->position.z; })};
    LanePoints armA = sub(point, positionA), armB = sub(point, positionB);
    LaneRows invK = cofactorInverse(sum(laneEffectiveMassMatrix(armA, lanes([](const Contact& k) { return k.bodyA->invMass; }),
                                                                lanes([](const Contact& k) { return k.bodyA->invInertia; })),
                                        laneEffectiveMassMatrix(armB, lanes([](const Contact& k) { return k.bodyB->invMass; }),
                                                                lanes([](const Contact& k) { return k.bodyB->invInertia; }))));
    Lanes4 zero = splatLanes(0.0f);
    Packed3 k0[4], k1[4], k2[4], aYzx[4], aZxy[4], bYzx[4], bZxy[4];
    transposeLanes(invK.r0.x, invK.r0.y, invK.r0.z, zero, k0);
    transposeLanes(invK.r1.x, invK.r1.y, invK.r1.z, zero, k1);
    transposeLanes(invK.r2.x, invK.r2.y, invK.r2.z, zero, k2);
    // A cross factor's two halves are the arm turned (y, z, x) and (z, x, y).
    transposeLanes(armA.y, armA.z, armA.x, zero, aYzx);
    transposeLanes(armA.z, armA.x, armA.y, zero, aZxy);
    transposeLanes(armB.y, armB.z, armB.x, zero, bYzx);
    transposeLanes(armB.z, armB.x, armB.y, zero, bZxy);
    for (int l = 0; l < count; ++l) {
        int index = order[first + l];
        const Contact& c = world.contacts[index];
        const RowBodies& bodies = links[index];
        ContactRow& r = rows[first + l];
        r.invK = PackedRows{k0[l], k1[l], k2[l]};
        r.armA = CrossFactor{aYzx[l], aZxy[l]};
        r.armB = CrossFactor{bYzx[l], bZxy[l]};
        r.normal = pack(c.normal);
        r.impulse = pack(c.impulse);
        r.a = bodies.a;
        r.b = bodies.b;
        // A negative count never runs out.
        r.passes = c.passes < 0 ? INT32_MAX : c.passes;
        r.contact = index;
        r.movesA = bodies.movesA;
        r.movesB = bodies.movesB;
    }
}

}  // namespace

void setUpContacts() {
    int n = world.contactCount;
    static RowBodies links[maxContacts];
    static int order[maxContacts];
    for (int i = 0; i < n; ++i) {
        const Contact& c = world.contacts[i];
        links[i] = RowBodies{useSolverBody(*c.bodyA), useSolverBody(*c.bodyB), !c.bodyA->fixed, !c.bodyB->fixed};
    }
    orderRows(links, n, order);
    for (int i = 0; i < n; i += 4) setUpRows(i, n - i < 4 ? n - i : 4, order, links);
    activeRows = n;
    nextDropOut = fewestPasses();
}

void solveContacts(int iteration) {
    if (iteration >= nextDropOut) dropFinishedRows(iteration);
    ContactRow* end = rows + activeRows;
    if (iteration == 0) {
        for (ContactRow* r = rows; r != end; ++r) pushApart(*r, r->impulse);
        return;
    }
    for (ContactRow* r = rows; r != end; ++r) {
        Packed3 j = clampedImpulse(*r);
        Packed3 delta = sub(j, r->impulse);
        r->impulse = j;
        pushApart(*r, delta);
    }
}

void finishContacts(int iterations) {
    for (int i = 0; i < activeRows; ++i) world.contacts[rows[i].contact].impulse = unpack(rows[i].impulse);
    for (int i = 0; i < world.contactCount; ++i) {
        Contact& c = world.contacts[i];
        c.passes -= c.passes >= 0 && c.passes < iterations ? c.passes : iterations;
    }
}
