#pragma once
// The sums behind massProperties and computeFacePlane, over any list of
// corner positions: the bodies' own lists, and the positions a replayed
// chain of clips works out (clip_chain.cpp). Worked in packed registers,
// each lane the float operation of the Vec3 formulas, in their order.
#include "physics/lanes4.h"
#include "physics/packed3.h"

// t1 = (A' - B)·((C' - B) × (B' - B)), t2 = (A' - B)·((A - B) × (C' - B)),
// t3 = (C' - B)·((A - B) × (C - B)), each tetrahedron's centre the mean
// of its four corners.
struct MassSums {
    float volume6;
    Packed3 moment;
    Packed3 normalSum;
};

inline void addTetrahedron(MassSums& s, float t, Packed3 p, Packed3 q, Packed3 r, Packed3 w) {
    Packed3 g = scale(add(add(add(p, q), r), w), 0.25f);
    s.volume6 += t;
    s.moment = add(s.moment, scale(g, t));
}

// The prism under triangle (A, B, C) down to z = 0, as three tetrahedra;
// summed over a closed surface the prisms leave exactly the solid.
inline void addPrism(MassSums& s, Packed3 a, Packed3 b, Packed3 c) {
    Packed3 fa = flat(a), fb = flat(b), fc = flat(c);
    float t1 = dot(sub(fa, b), cross(sub(fc, b), sub(fb, b)));
    float t2 = dot(sub(fa, b), cross(sub(a, b), sub(fc, b)));
    float t3 = dot(sub(fc, b), cross(sub(a, b), sub(c, b)));
    addTetrahedron(s, t1, fa, b, fb, fc);
    addTetrahedron(s, t2, a, b, fc, fa);
    addTetrahedron(s, t3, a, b, c, fc);
}

// One face: its normal times its weight, then the prisms of its fan of
// triangles from the first corner. corner(k) gives corner k's position.
template <class CornerAt>
void addFace(MassSums& s, Vec3 normal, float weight, int n, CornerAt corner) {
    s.normalSum = add(s.normalSum, scale(pack(normal), weight));
    if (n < 3) return;
    Packed3 p0 = corner(0);
    Packed3 previous = corner(1);
    for (int k = 2; k < n; ++k) {
        Packed3 next = corner(k);
        addPrism(s, p0, previous, next);
        previous = next;
    }
}

// A face's plane from its corners: the fan's cross products summed (the
// normal, twice the area long, pointing in) and its offset at the first
// corner. Faces of fewer than three corners get a zero normal.
template <class CornerAt>
void facePlane(int n, CornerAt corner, Vec3* normal, float* offset) {
    if (n < 3) {
        *normal = Vec3{0, 0, 0};
        *offset = n > 0 ? dot(*normal, unpack(corner(0))) : 0.0f;
        return;
    }
    Packed3 p0 = corner(0);
    Packed3 sum = packedZero();
    Packed3 previous = sub(corner(1), p0);
    for (int i = 2; i < n; ++i) {
        Packed3 a = sub(corner(i), p0);
        sum = add(sum, cross(a, previous));
        previous = a;
    }
    *normal = unpack(sum);
    *offset = dot(sum, p0);
}

// The prisms of many triangles, worked four triangles at a time: the
// terms addPrism adds (each tetrahedron's t and its centre times t), to be
// summed afterwards one by one in the triangles' order, t1, t2, t3.
template <int Room>
struct PrismTerms {
    static constexpr int room = (Room + 3) / 4 * 4;
    // Per tetrahedron q of triangle i: t[q][i], and its centre times t.
    alignas(16) float t[3][room], mx[3][room], my[3][room], mz[3][room];
    // Triangle i's term of its face's normal in facePlane: (C - A) × (B - A).
    alignas(16) float nx[room], ny[room], nz[room];
};

// Triangles first..first+3, with corners a (the fan's first), b and c.
template <int Room>
void workPrisms(PrismTerms<Room>& p, int first, const LanePoints& a, const LanePoints& b, const LanePoints& c) {
    LanePoints fa = flat(a), fb = flat(b), fc = flat(c);
    LanePoints faB = sub(fa, b), fcB = sub(fc, b), aB = sub(a, b);
    Lanes4 t[3] = {dot(faB, cross(fcB, sub(fb, b))), dot(faB, cross(aB, fcB)), dot(fcB, cross(aB, sub(c, b)))};
    LanePoints ab = add(a, b);
    LanePoints g[3] = {add(add(add(fa, b), fb), fc), add(add(ab, fc), fa), add(add(ab, c), fc)};
    LanePoints n = cross(sub(c, a), sub(b, a));
    storeLanes(p.nx + first, n.x);
    storeLanes(p.ny + first, n.y);
    storeLanes(p.nz + first, n.z);
    Lanes4 quarter = splatLanes(0.25f);
    for (int q = 0; q < 3; ++q) {
        LanePoints m = scale(scale(g[q], quarter), t[q]);
        storeLanes(p.t[q] + first, t[q]);
        storeLanes(p.mx[q] + first, m.x);
        storeLanes(p.my[q] + first, m.y);
        storeLanes(p.mz[q] + first, m.z);
    }
}

// facePlane's normal of a face whose fan is triangles first..first+count-1
// (count at least 1): their terms summed in order from a zero vector.
template <int Room>
Vec3 sumFanNormal(const PrismTerms<Room>& p, int first, int count) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    for (int i = first; i < first + count; ++i) {
        x += p.nx[i];
        y += p.ny[i];
        z += p.nz[i];
    }
    return Vec3{x, y, z};
}

// The terms of triangles 0..count-1 summed in order into volume6 and the
// moment, each from zero.
template <int Room>
void sumPrisms(const PrismTerms<Room>& p, int count, float* volume6, Vec3* moment) {
    float v = 0.0f, mx = 0.0f, my = 0.0f, mz = 0.0f;
    for (int i = 0; i < count; ++i) {
        for (int q = 0; q < 3; ++q) {
            v += p.t[q][i];
            mx += p.mx[q][i];
            my += p.my[q][i];
            mz += p.mz[q][i];
        }
    }
    *volume6 = v;
    *moment = Vec3{mx, my, mz};
}
