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

// Four floats side by side, each operation lane by lane exactly the float
// one: four triangles of a fan worked at once.
#ifdef KELVANTO_PACKED_SSE
struct Lanes4 {
    __m128 v;
};
inline Lanes4 loadLanes(const float* p) { return Lanes4{_mm_loadu_ps(p)}; }
inline Lanes4 splatLanes(float s) { return Lanes4{_mm_set1_ps(s)}; }
inline void storeLanes(float* p, Lanes4 a) { _mm_storeu_ps(p, a.v); }
inline Lanes4 add(Lanes4 a, Lanes4 b) { return Lanes4{_mm_add_ps(a.v, b.v)}; }
inline Lanes4 sub(Lanes4 a, Lanes4 b) { return Lanes4{_mm_sub_ps(a.v, b.v)}; }
inline Lanes4 mul(Lanes4 a, Lanes4 b) { return Lanes4{_mm_mul_ps(a.v, b.v)}; }
#else
struct Lanes4 {
    float v[4];
};
inline Lanes4 loadLanes(const float* p) { return Lanes4{{p[0], p[1], p[2], p[3]}}; }
inline Lanes4 splatLanes(float s) { return Lanes4{{s, s, s, s}}; }
inline void storeLanes(float* p, Lanes4 a) {
    for (int i = 0; i < 4; ++i) p[i] = a.v[i];
}
inline Lanes4 add(Lanes4 a, Lanes4 b) { return Lanes4{{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}}; }
inline Lanes4 sub(Lanes4 a, Lanes4 b) { return Lanes4{{a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2], a.v[3] - b.v[3]}}; }
inline Lanes4 mul(Lanes4 a, Lanes4 b) { return Lanes4{{a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3]}}; }
#endif

// Three coordinates of four points (or vectors), one point per lane.
struct LanePoints {
    Lanes4 x, y, z;
};
inline LanePoints sub(const LanePoints& a, const LanePoints& b) { return LanePoints{sub(a.x, b.x), sub(a.y, b.y), sub(a.z, b.z)}; }
inline LanePoints add(const LanePoints& a, const LanePoints& b) { return LanePoints{add(a.x, b.x), add(a.y, b.y), add(a.z, b.z)}; }
inline LanePoints scale(const LanePoints& a, Lanes4 s) { return LanePoints{mul(a.x, s), mul(a.y, s), mul(a.z, s)}; }
inline LanePoints cross(const LanePoints& a, const LanePoints& b) {
    return LanePoints{sub(mul(a.y, b.z), mul(a.z, b.y)), sub(mul(a.z, b.x), mul(a.x, b.z)), sub(mul(a.x, b.y), mul(a.y, b.x))};
}
inline Lanes4 dot(const LanePoints& a, const LanePoints& b) { return add(add(mul(a.x, b.x), mul(a.y, b.y)), mul(a.z, b.z)); }
// (x, y, 0), z exactly +0.
inline LanePoints flat(const LanePoints& a) { return LanePoints{a.x, a.y, splatLanes(0.0f)}; }

// The prisms of many triangles, worked four triangles at a time: the
// terms addPrism adds (each tetrahedron's t and its centre times t), to be
// summed afterwards one by one in the triangles' order, t1, t2, t3.
template <int Room>
struct PrismLanes {
    static constexpr int room = (Room + 3) / 4 * 4;
    // The triangles' corners A (the fan's first), B and C.
    alignas(16) float ax[room], ay[room], az[room], bx[room], by[room], bz[room], cx[room], cy[room], cz[room];
    // Per tetrahedron q of triangle i: t[q][i], and its centre times t.
    alignas(16) float t[3][room], mx[3][room], my[3][room], mz[3][room];
    int count;
};

template <int Room>
void addLaneTriangle(PrismLanes<Room>& p, Vec3 a, Vec3 b, Vec3 c) {
    int i = p.count++;
    p.ax[i] = a.x;
    p.ay[i] = a.y;
    p.az[i] = a.z;
    p.bx[i] = b.x;
    p.by[i] = b.y;
    p.bz[i] = b.z;
    p.cx[i] = c.x;
    p.cy[i] = c.y;
    p.cz[i] = c.z;
}

template <int Room>
void workPrisms(PrismLanes<Room>& p) {
    Lanes4 quarter = splatLanes(0.25f);
    for (int i = 0; i < p.count; i += 4) {
        LanePoints a{loadLanes(p.ax + i), loadLanes(p.ay + i), loadLanes(p.az + i)};
        LanePoints b{loadLanes(p.bx + i), loadLanes(p.by + i), loadLanes(p.bz + i)};
        LanePoints c{loadLanes(p.cx + i), loadLanes(p.cy + i), loadLanes(p.cz + i)};
        LanePoints fa = flat(a), fb = flat(b), fc = flat(c);
        LanePoints faB = sub(fa, b), fcB = sub(fc, b), aB = sub(a, b);
        Lanes4 t[3] = {dot(faB, cross(fcB, sub(fb, b))), dot(faB, cross(aB, fcB)), dot(fcB, cross(aB, sub(c, b)))};
        LanePoints ab = add(a, b);
        LanePoints g[3] = {add(add(add(fa, b), fb), fc), add(add(ab, fc), fa), add(add(ab, c), fc)};
        for (int q = 0; q < 3; ++q) {
            LanePoints m = scale(scale(g[q], quarter), t[q]);
            storeLanes(p.t[q] + i, t[q]);
            storeLanes(p.mx[q] + i, m.x);
            storeLanes(p.my[q] + i, m.y);
            storeLanes(p.mz[q] + i, m.z);
        }
    }
}
