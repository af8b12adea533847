#include "physics/clip.h"
#include "physics/clip_heap.h"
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

// Exact early exit: A's bounding sphere lies wholly outside the plane, with
// a margin far above the rounding of the clip's side test, so clipping by
// this plane would keep no vertex and the pair would come out empty anyway.
// Compared on squares in double: key < -|normal| radius (1 + margin).
constexpr double outsideMargin = 1.0 / 1024.0;
bool outsidePlane(float key, Vec3 normal, float radius) {
    if (!(key < 0.0f)) return false;
    double k = key, r = radius, reach = r * (1.0 + outsideMargin);
    double n2 = static_cast<double>(normal.x) * normal.x + static_cast<double>(normal.y) * normal.y +
                static_cast<double>(normal.z) * normal.z;
    return k * k > n2 * reach * reach;
}

// A.orientation · transpose(B.orientation), as the columns that turn a
// normal of B into A's frame: column j is the product of A's rows with
// B's row j, the same products added in the same order as the matrix
// product's; turning then adds the columns' lanes in that order too.
PackedRows turnIntoA(const Body& a, const Body& b) {
    PackedRows columnsOfA = packRows(transpose(a.orientation));
    return PackedRows{transposeTimes(columnsOfA, pack(row(b.orientation, 0))),
                      transposeTimes(columnsOfA, pack(row(b.orientation, 1))),
                      transposeTimes(columnsOfA, pack(row(b.orientation, 2)))};
}

// Clips A by B's face planes, deepest first, alternating between the two
// scratch bodies. Returns the intersection, or nullptr when it is empty.
// Only the last result is a body anyone reads, so the planes of the faces
// the clips change are formed once, at the end.
Body* intersect(Body& a, Body& b) {
    static PlaneQueue planes;
    beginPlanes(planes);
    PackedRows r = turnIntoA(a, b);
    Vec3 c = timesVector(b.orientation, sub(a.position, b.position));
    for (const Face* f = b.faces; f != b.facesEnd; ++f) {
        float key = dot(c, f->normal) - f->offset;
        // Only a plane the heap would take may decide; a full heap drops it.
        if (planes.count < maxClipHeap && outsidePlane(key, f->normal, a.radius)) return nullptr;
        // B's own normal: turned into A's frame when popped, so that planes
        // a rejection never reaches cost no turning.
        pushPlane(planes, key, f->normal);
    }
    Body* current = &a;
    Body* destination = &world.scratchA;
    // A itself is never left unclipped: the intersection's mass properties
    // are written into the current body.
    bool inWalkOrder = false;
    float key;
    Vec3 normal;
    while (popPlane(planes, &key, &normal)) {
        Vec3 n = unpack(transposeTimes(r, pack(normal)));
        if (inWalkOrder && keepsEveryVertex(*current, n, -key)) continue;
        inWalkOrder = clipBody(*destination, *current, n, -key, true);
        if (isEmpty(*destination)) return nullptr;
        current = destination;
        destination = current == &world.scratchA ? &world.scratchB : &world.scratchA;
    }
    formDuePlanes(*current);
    return current;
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
bool collidePair(Body& a, Body& b, int step) {
    if (jointed(a, b)) return false;
    if (isEmpty(a) || isEmpty(b)) return false;
    Body* inter = intersect(a, b);
    if (!inter) return false;
    massProperties(*inter);
    Vec3 n = transposeTimes(a.orientation, inter->normalSum);
    if (lengthSquared(n) < touchingNormalSquared) return true;
    normalize(n);
    addContacts(a, b, *inter, negate(n));
    if (inter->volume6 > pushVolume6) addPush(a, b, *inter, n, step);
    return true;
}
