#pragma once
// Four floats side by side, each operation lane by lane exactly the float
// one (no fused multiply-add: the build turns contraction off), so that
// four independent computations of the Vec3 formulas run at once with
// bit for bit their scalar results: four triangles of a fan, four
// contacts' set-up. Without SSE the same operations run on plain floats.
#include "physics/packed3.h"

#ifdef KELVANTO_PACKED_SSE
struct Lanes4 {
    __m128 v;
};
inline Lanes4 loadLanes(const float* p) { return Lanes4{_mm_loadu_ps(p)}; }
inline Lanes4 splatLanes(float s) { return Lanes4{_mm_set1_ps(s)}; }
// Built in registers: a vector load right after four float stores would wait for them.
inline Lanes4 lanesOf(float a, float b, float c, float d) { return Lanes4{_mm_setr_ps(a, b, c, d)}; }
inline void storeLanes(float* p, Lanes4 a) { _mm_storeu_ps(p, a.v); }
inline Lanes4 add(Lanes4 a, Lanes4 b) { return Lanes4{_mm_add_ps(a.v, b.v)}; }
inline Lanes4 sub(Lanes4 a, Lanes4 b) { return Lanes4{_mm_sub_ps(a.v, b.v)}; }
inline Lanes4 mul(Lanes4 a, Lanes4 b) { return Lanes4{_mm_mul_ps(a.v, b.v)}; }
inline Lanes4 div(Lanes4 a, Lanes4 b) { return Lanes4{_mm_div_ps(a.v, b.v)}; }
// Lane i of the result is (a, b, c, d)'s lane i: four points back as Vec3 registers.
inline void transposeLanes(Lanes4 a, Lanes4 b, Lanes4 c, Lanes4 d, Packed3 (&out)[4]) {
    _MM_TRANSPOSE4_PS(a.v, b.v, c.v, d.v);
    out[0] = Packed3{a.v};
    out[1] = Packed3{b.v};
    out[2] = Packed3{c.v};
    out[3] = Packed3{d.v};
}
#else
struct Lanes4 {
    float v[4];
};
inline Lanes4 loadLanes(const float* p) { return Lanes4{{p[0], p[1], p[2], p[3]}}; }
inline Lanes4 splatLanes(float s) { return Lanes4{{s, s, s, s}}; }
inline Lanes4 lanesOf(float a, float b, float c, float d) { return Lanes4{{a, b, c, d}}; }
inline void storeLanes(float* p, Lanes4 a) {
    for (int i = 0; i < 4; ++i) p[i] = a.v[i];
}
inline Lanes4 add(Lanes4 a, Lanes4 b) { return Lanes4{{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}}; }
inline Lanes4 sub(Lanes4 a, Lanes4 b) { return Lanes4{{a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2], a.v[3] - b.v[3]}}; }
inline Lanes4 mul(Lanes4 a, Lanes4 b) { return Lanes4{{a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3]}}; }
inline Lanes4 div(Lanes4 a, Lanes4 b) { return Lanes4{{a.v[0] / b.v[0], a.v[1] / b.v[1], a.v[2] / b.v[2], a.v[3] / b.v[3]}}; }
inline void transposeLanes(Lanes4 a, Lanes4 b, Lanes4 c, Lanes4 d, Packed3 (&out)[4]) {
    for (int i = 0; i < 4; ++i) out[i] = Packed3{{a.v[i], b.v[i], c.v[i], d.v[i]}};
}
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

// A 3x3 matrix for each lane, row by row.
struct LaneRows {
    LanePoints r0, r1, r2;
};
inline LaneRows sum(const LaneRows& a, const LaneRows& b) { return LaneRows{add(a.r0, b.r0), add(a.r1, b.r1), add(a.r2, b.r2)}; }
// As the packed cofactorInverse: each row's cofactors the cross product of
// the other two rows, divided by row 0's cofactors · row 0.
inline LaneRows cofactorInverse(const LaneRows& m) {
    LanePoints c0 = cross(m.r1, m.r2), c1 = cross(m.r2, m.r0), c2 = cross(m.r0, m.r1);
    Lanes4 d = div(splatLanes(1.0f), dot(c0, m.r0));
    return LaneRows{scale(c0, d), scale(c1, d), scale(c2, d)};
}

