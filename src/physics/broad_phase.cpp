#include "physics/broad_phase.h"

#include "physics/pair_memo.h"

#include <cmath>
#include <cstring>

namespace {

// Bodies barely move from one step to the next, so the sweep runs only
// now and then: it lists every pair that could come within reach while no
// body strays further than its margin from where it was at the sweep, and
// each step tests just those pairs with the float sphere test, which alone
// decides. A body that moves past its margin, or a change in the bodies,
// sweeps again.
//
// Rounding is monotone, so the float test never passes a pair whose true
// distance is beyond its reach by more than a few units in the last place;
// the reaches are formed in double and padded so that this, and the
// rounding of the double arithmetic, cannot drop a pair.
constexpr double reachPadding = 1.0 / 1024.0;
constexpr double reachFloor = 0x1p-60;
// A mover's margin: a share of its size, at most a fixed distance, so that
// a big body does not list everything around it. Fixed bodies do not move.
constexpr double marginShare = 0.125;
constexpr double marginCap = 0.25;

struct Interval {
    double lo, hi;
};

// Per body, its padded extent along each axis.
struct Extent {
    Interval axis[3];
};
Extent extents[maxBodies];

// Bodies sorted along x by their extent's start, the movers (loose, jointed
// or asleep: anything that can take part in a tested pair with a fixed
// body) apart from the fixed ones. Kept from step to step, so the next
// sort starts almost in order.
int movers[maxBodies], moverCount;
int fixedBodies[maxBodies], fixedCount;
// Bodies whose extent is not a finite number are paired with every body
// and left to the sphere test.
int wide[maxBodies], wideCount;
int listedStep[maxBodies];
int sweepStep;

// Pairs found, kept per later body, then sorted by the earlier one.
BodyPair found[maxBodyPairs];
int perLater[maxBodies + 1];

bool finiteExtent(const Extent& e) {
    for (const Interval& i : e.axis)
        if (!std::isfinite(i.lo) || !std::isfinite(i.hi)) return false;
    return true;
}

double marginOf(const Body& b) {
    if (b.fixed) return 0.0;
    double m = static_cast<double>(b.radius) * marginShare;
    return m < marginCap ? m : marginCap;
}

// What a body may reach while it keeps within its margin.
double reachOf(const Body& b) { return static_cast<double>(b.radius) * (1.0 + reachPadding) + reachFloor + marginOf(b); }

Extent extentOf(const Body& b) {
    double reach = reachOf(b);
    const float c[3] = {b.position.x, b.position.y, b.position.z};
    Extent e;
    for (int k = 0; k < 3; ++k) e.axis[k] = Interval{c[k] - reach, c[k] + reach};
    return e;
}

bool overlapsOnYZ(const Extent& p, const Extent& q) {
    return p.axis[1].lo <= q.axis[1].hi && q.axis[1].lo <= p.axis[1].hi && p.axis[2].lo <= q.axis[2].hi &&
           q.axis[2].lo <= p.axis[2].hi;
}

// Last step's order of the list, then the bodies new to it, sorted by
// insertion: almost nothing moves between steps.
void refreshList(int* list, int& count, bool wantFixed) {
    int kept = 0;
    for (int k = 0; k < count; ++k) {
        int i = list[k];
        if (i < world.bodyCount && listedStep[i] != sweepStep) {
            const Body& b = world.bodies[i];
            if (!b.removed && (b.fixed != 0) == wantFixed && finiteExtent(extents[i])) {
                list[kept++] = i;
                listedStep[i] = sweepStep;
            }
        }
    }
    for (int i = 0; i < world.bodyCount; ++i) {
        const Body& b = world.bodies[i];
        if (listedStep[i] == sweepStep || b.removed || (b.fixed != 0) != wantFixed || !finiteExtent(extents[i])) continue;
        list[kept++] = i;
        listedStep[i] = sweepStep;
    }
    count = kept;
    for (int k = 1; k < count; ++k) {
        int i = list[k];
        double lo = extents[i].axis[0].lo;
        int m = k;
        for (; m > 0 && extents[list[m - 1]].axis[0].lo > lo; --m) list[m] = list[m - 1];
        list[m] = i;
    }
}

int pairCount;

// Whether two bodies could come within reach while each keeps within its
// margin; a body whose extent is not finite is near everything.
bool near(int p, int q) {
    const Extent &e = extents[p], &f = extents[q];
    if (!finiteExtent(e) || !finiteExtent(f)) return true;
    const Body &a = world.bodies[p], &b = world.bodies[q];
    double dx = static_cast<double>(a.position.x) - b.position.x;
    double dy = static_cast<double>(a.position.y) - b.position.y;
    double dz = static_cast<double>(a.position.z) - b.position.z;
    double reach = reachOf(a) + reachOf(b);
    return dx * dx + dy * dy + dz * dz < reach * reach;
}

// The later body first, as the collision loop tests it: in the
// simulation's rounding a - b is not always -(b - a).
void propose(int p, int q) {
    if (!near(p, q)) return;
    int later = p > q ? p : q, earlier = p > q ? q : p;
    found[pairCount++] = BodyPair{static_cast<int16_t>(later), static_cast<int16_t>(earlier), -1};
}

// Pairs whose x intervals overlap (then y and z), within one sorted list or
// between two: each pair is found from the body whose interval starts
// first, comparing it with those that start before it ends.
void sweepWithin(const int* list, int count) {
    for (int k = 0; k < count; ++k) {
        const Extent& e = extents[list[k]];
        for (int m = k + 1; m < count && extents[list[m]].axis[0].lo <= e.axis[0].hi; ++m)
            if (overlapsOnYZ(e, extents[list[m]])) propose(list[k], list[m]);
    }
}

void sweepBetween(const int* first, int firstCount, const int* second, int secondCount) {
    for (int k = 0, m0 = 0; k < firstCount; ++k) {
        const Extent& e = extents[first[k]];
        while (m0 < secondCount && extents[second[m0]].axis[0].lo < e.axis[0].lo) ++m0;
        for (int m = m0; m < secondCount && extents[second[m]].axis[0].lo <= e.axis[0].hi; ++m)
            if (overlapsOnYZ(e, extents[second[m]])) propose(first[k], second[m]);
    }
    for (int m = 0, k0 = 0; m < secondCount; ++m) {
        const Extent& e = extents[second[m]];
        while (k0 < firstCount && extents[first[k0]].axis[0].lo <= e.axis[0].lo) ++k0;
        for (int k = k0; k < firstCount && extents[first[k]].axis[0].lo <= e.axis[0].hi; ++k)
            if (overlapsOnYZ(e, extents[first[k]])) propose(second[m], first[k]);
    }
}

// Counting sort by the later body, then insertion sort of each body's
// earlier partners: the all-pairs loop's order.
int sortPairs(BodyPair* out) {
    int n = world.bodyCount;
    for (int i = 0; i <= n; ++i) perLater[i] = 0;
    for (int k = 0; k < pairCount; ++k) perLater[found[k].later + 1] += 1;
    for (int i = 0; i < n; ++i) perLater[i + 1] += perLater[i];
    for (int k = 0; k < pairCount; ++k) out[perLater[found[k].later]++] = found[k];
    for (int start = 0, i = 0; i < n; ++i) {
        int end = perLater[i];
        for (int k = start + 1; k < end; ++k) {
            BodyPair p = out[k];
            int m = k;
            for (; m > start && out[m - 1].earlier > p.earlier; --m) out[m] = out[m - 1];
            out[m] = p;
        }
        start = end;
    }
    return pairCount;
}

}  // namespace

namespace {

// Every pair that may overlap while the bodies keep within their margins,
// in the all-pairs loop's order.
void sweepNearPairs(BodyPair* pairs, int& count) {
    sweepStep += 1;
    wideCount = 0;
    for (int i = 0; i < world.bodyCount; ++i) {
        extents[i] = extentOf(world.bodies[i]);
        if (!world.bodies[i].removed && !finiteExtent(extents[i])) wide[wideCount++] = i;
    }
    refreshList(movers, moverCount, false);
    refreshList(fixedBodies, fixedCount, true);
    pairCount = 0;
    sweepWithin(movers, moverCount);
    sweepBetween(movers, moverCount, fixedBodies, fixedCount);
    for (int k = 0; k < wideCount; ++k) {
        int w = wide[k];
        for (int i = 0; i < world.bodyCount; ++i) {
            const Body& b = world.bodies[i];
            // Wide bodies meet each other once, from the earlier one's turn.
            if (i == w || b.removed || (b.fixed && world.bodies[w].fixed)) continue;
            if (!finiteExtent(extents[i]) && i < w) continue;
            propose(w, i);
        }
    }
    count = sortPairs(pairs);
}

// What each body was at the last sweep: where it stood, its size and
// whether it took part.
struct Anchor {
    Vec3 position;
    float radius;
    double margin;
    uint8_t fixed, removed;
};
Anchor anchors[maxBodies];
int anchoredCount = -1;
BodyPair nearPairs[maxBodyPairs];
int nearCount;

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The near pairs still cover every pair that can overlap. Compared in
// double, where the difference of two floats and its square are exact
// enough; a position that is not a number fails and sweeps again.
bool nearPairsHold() {
    if (anchoredCount != world.bodyCount) return false;
    for (int i = 0; i < world.bodyCount; ++i) {
        const Body& b = world.bodies[i];
        const Anchor& a = anchors[i];
        if (b.removed != a.removed || b.fixed != a.fixed || !sameBits(b.radius, a.radius)) return false;
        if (b.removed) continue;
        double dx = static_cast<double>(b.position.x) - a.position.x;
        double dy = static_cast<double>(b.position.y) - a.position.y;
        double dz = static_cast<double>(b.position.z) - a.position.z;
        if (!(dx * dx + dy * dy + dz * dz <= a.margin * a.margin)) return false;
    }
    return true;
}

void anchorBodies() {
    for (int i = 0; i < world.bodyCount; ++i) {
        const Body& b = world.bodies[i];
        anchors[i] = Anchor{b.position, b.radius, marginOf(b), b.fixed, b.removed};
    }
    anchoredCount = world.bodyCount;
}

}  // namespace

int sweepPairs(BodyPair* pairs) {
    if (!nearPairsHold()) {
        sweepNearPairs(nearPairs, nearCount);
        for (int k = 0; k < nearCount; ++k) nearPairs[k].slot = k;
        anchorBodies();
        forgetPairMemos();
    }
    int n = 0;
    for (int k = 0; k < nearCount; ++k) {
        BodyPair p = nearPairs[k];
        if (spheresOverlap(world.bodies[p.later], world.bodies[p.earlier])) pairs[n++] = p;
    }
    return n;
}

namespace {

// At least one of the pair must be awake and free to move. Asked at the
// pair's turn: an earlier collision may just have woken one of them.
bool qualifies(const Body& a, const Body& b) {
    if (!a.fixed && !a.asleep) return true;
    return !b.asleep && !b.fixed;
}

BodyPair candidates[maxBodyPairs];

}  // namespace

void findContacts(int step) {
    world.contactCount = 0;
    world.pushCount = 0;
    int n = sweepPairs(candidates);
    for (int k = 0; k < n; ++k) {
        Body& a = world.bodies[candidates[k].later];
        Body& b = world.bodies[candidates[k].earlier];
        if (qualifies(a, b)) collideNearPair(a, b, step, candidates[k].slot);
    }
}
