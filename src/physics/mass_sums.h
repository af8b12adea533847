#pragma once
// The sums behind massProperties and computeFacePlane, over any list of
// corner positions: the bodies' own lists, and the positions a replayed
// chain of clips works out (clip_chain.cpp). Worked in packed registers,
// each lane the float operation of the Vec3 formulas, in their order.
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
