#include "physics/clip.h"
#include "physics/clip_chain.h"
#include "physics/world.h"

namespace {

constexpr float touchingNormalSquared = 1e-20f;
constexpr float pushVolume6 = 1e-9f;
const Vec3 ringCentre{0.0f, 5.0f, 0.0f};
constexpr float outsideSquared = (ringRadius + 1.0f) * (ringRadius + 1.0f);

bool jointed(const Body& a, const Body& b) {
    for (const JointLink* l = a.jointLinks; l; l = l->next)
        if (l->other == &b) return true;
    return false;
}

const ImpactRecord* previousImpacts(const Body& a, const Body& b) {
    for (const ImpactRecord* r = a.impacts; r; r = r->next)
        if (r->other == &b) return r;
    return nullptr;
}

// Contacts sit only at vertices a clip created: the corners a box was
// built with are never contact points. A full contact array takes no
// more contacts this step; the solver simply sees fewer points.
void addContacts(Body& a, Body& b, const Body& inter, Vec3 normal) {
    const ImpactRecord* history = previousImpacts(a, b);
    int handed = 0;
    int passes = a.solverPasses > b.solverPasses ? a.solverPasses : b.solverPasses;
    for (const Vertex* v = inter.vertices; v != inter.verticesEnd; ++v) {
        if (!v->cut) continue;
        if (world.contactCount >= maxContacts) {
            world.droppedContacts += 1;
            continue;
        }
        Contact& c = world.contacts[world.contactCount++];
        c.point = add(transposeTimes(a.orientation, v->position), a.position);
        c.normal = normal;
        c.bodyA = &a;
        c.bodyB = &b;
        c.passes = passes;
        if (history && handed < history->count) {
            c.impulse = history->impulses[handed++];
            c.persisted = 1;
        } else {
            c.impulse = Vec3{0, 0, 0};
            c.persisted = 0;
        }
    }
}

// Ground and outside-the-ring marks for the bout rules: contact with a large
// unjointed body counts as the ground.
void markGround(Body& toucher, const Body& ground, Vec3 point, int step) {
    if (ground.jointLinks != nullptr || !(ground.volume6 > largeBodyVolume6)) return;
    toucher.groundStep = step;
    if (lengthSquared(sub(point, ringCentre)) > outsideSquared) toucher.outsideStep = step;
}

// A full push array drops the push for this step; bookkeeping and waking
// still happen.
void addPush(Body& a, Body& b, const Body& inter, Vec3 n, int s) {
    Vec3 point = add(transposeTimes(a.orientation, inter.centroid), a.position);
    if (world.pushCount < maxPushes) {
        Push& p = world.pushes[world.pushCount++];
        p.point = point;
        p.impulse = scale(scale(n, inter.volume6 / (a.invMass + b.invMass)), penaltyFactor);
        p.a = &a;
        p.b = &b;
    } else {
        world.droppedPushes += 1;
    }
    markGround(a, b, point, s);
    markGround(b, a, point, s);
    a.touchStep = s;
    b.touchStep = s;
    if (!b.fixed) a.quietSteps = 0;
    if (!a.fixed) b.quietSteps = 0;
    a.asleep = 0;
    b.asleep = 0;
}

}  // namespace

// A body without faces (a box whose cut kept nothing) collides with
// nothing: treating the whole partner as the intersection would push it
// out of a body that is not there.
bool collidePair(Body& a, Body& b, int step) { return collideNearPair(a, b, step, -1); }

bool collideNearPair(Body& a, Body& b, int step, int slot) {
    if (jointed(a, b)) return false;
    if (isEmpty(a) || isEmpty(b)) return false;
    Body* inter = intersectBodies(a, b, slot);
    if (!inter) return false;
    Vec3 n = transposeTimes(a.orientation, inter->normalSum);
    if (lengthSquared(n) < touchingNormalSquared) return true;
    normalize(n);
    addContacts(a, b, *inter, negate(n));
    if (inter->volume6 > pushVolume6) addPush(a, b, *inter, n, step);
    return true;
}
