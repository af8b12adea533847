#pragma once
// A Vec3 held in one SSE register (the fourth lane unused, kept at zero by
// whoever packs it) for the solver's inner loops. Each operation is, lane
// by lane, exactly the float operation the Vec3 functions perform, and dot
// products add in the same order, (x + y) + z: the results are bit for bit
// those of the scalar code in every rounding mode. No fused multiply-add
// may ever be formed here (the build turns contraction off).
// Without SSE the same operations run on four plain floats.
#include "physics/mat3.h"
#include "physics/vec3.h"

#if defined(__SSE2__) || defined(_M_X64)
#define KELVANTO_PACKED_SSE 1
#include <emmintrin.h>
#endif

#ifdef KELVANTO_PACKED_SSE

struct Packed3 {
    __m128 v;
};

inline Packed3 pack(Vec3 a) { return Packed3{_mm_set_ps(0.0f, a.z, a.y, a.x)}; }
inline Vec3 unpack(Packed3 a) {
    alignas(16) float f[4];
    _mm_store_ps(f, a.v);
    return Vec3{f[0], f[1], f[2]};
}
inline Packed3 packedZero() { return Packed3{_mm_setzero_ps()}; }
inline Packed3 splat(float s) { return Packed3{_mm_set1_ps(s)}; }
// x, y, z from p[0..2] in one load; p[3] must be readable (a vertex's
// flags, say) and is dropped.
inline Packed3 packFour(const float* p) {
    return Packed3{_mm_and_ps(_mm_loadu_ps(p), _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1)))};
}
// (x, y, 0), with z exactly +0 as a Vec3 written {x, y, 0.0f} has.
inline Packed3 flat(Packed3 a) { return Packed3{_mm_and_ps(a.v, _mm_castsi128_ps(_mm_set_epi32(0, 0, -1, -1)))}; }
inline Packed3 add(Packed3 a, Packed3 b) { return Packed3{_mm_add_ps(a.v, b.v)}; }
inline Packed3 sub(Packed3 a, Packed3 b) { return Packed3{_mm_sub_ps(a.v, b.v)}; }
// Lane by lane; scale(a, s) is mul(a, splat(s)).
inline Packed3 mul(Packed3 a, Packed3 b) { return Packed3{_mm_mul_ps(a.v, b.v)}; }
// Flips the sign bits only, as -x does.
inline Packed3 negate(Packed3 a) { return Packed3{_mm_xor_ps(a.v, _mm_set1_ps(-0.0f))}; }
inline Packed3 splatX(Packed3 a) { return Packed3{_mm_shuffle_ps(a.v, a.v, _MM_SHUFFLE(3, 0, 0, 0))}; }
inline Packed3 splatY(Packed3 a) { return Packed3{_mm_shuffle_ps(a.v, a.v, _MM_SHUFFLE(3, 1, 1, 1))}; }
inline Packed3 splatZ(Packed3 a) { return Packed3{_mm_shuffle_ps(a.v, a.v, _MM_SHUFFLE(3, 2, 2, 2))}; }
// (y, z, x) and (z, x, y): the two halves of a cross product.
inline Packed3 yzx(Packed3 a) { return Packed3{_mm_shuffle_ps(a.v, a.v, _MM_SHUFFLE(3, 0, 2, 1))}; }
inline Packed3 zxy(Packed3 a) { return Packed3{_mm_shuffle_ps(a.v, a.v, _MM_SHUFFLE(3, 1, 0, 2))}; }
// (x·x' + y·y') + z·z' in the first lane.
inline float dot(Packed3 a, Packed3 b) {
    __m128 m = _mm_mul_ps(a.v, b.v);
    __m128 s = _mm_add_ss(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(1, 1, 1, 1)));
    return _mm_cvtss_f32(_mm_add_ss(s, _mm_movehl_ps(m, m)));
}
// A float square root rounds once, in the current mode, to the same value
// as the double root rounded to float: the float grid is part of the
// double grid, and a root is never exactly halfway between two floats.
inline float packedSqrt(float x) { return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(x))); }

#else

struct Packed3 {
    float v[4];
};

inline Packed3 pack(Vec3 a) { return Packed3{{a.x, a.y, a.z, 0.0f}}; }
inline Vec3 unpack(Packed3 a) { return Vec3{a.v[0], a.v[1], a.v[2]}; }
inline Packed3 packedZero() { return Packed3{{0.0f, 0.0f, 0.0f, 0.0f}}; }
inline Packed3 splat(float s) { return Packed3{{s, s, s, s}}; }
inline Packed3 packFour(const float* p) { return Packed3{{p[0], p[1], p[2], 0.0f}}; }
inline Packed3 flat(Packed3 a) { return Packed3{{a.v[0], a.v[1], 0.0f, a.v[3]}}; }
inline Packed3 add(Packed3 a, Packed3 b) {
    return Packed3{{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}};
}
inline Packed3 sub(Packed3 a, Packed3 b) {
    return Packed3{{a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2], a.v[3] - b.v[3]}};
}
inline Packed3 mul(Packed3 a, Packed3 b) {
    return Packed3{{a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3]}};
}
inline Packed3 negate(Packed3 a) { return Packed3{{-a.v[0], -a.v[1], -a.v[2], -a.v[3]}}; }
inline Packed3 splatX(Packed3 a) { return Packed3{{a.v[0], a.v[0], a.v[0], a.v[3]}}; }
inline Packed3 splatY(Packed3 a) { return Packed3{{a.v[1], a.v[1], a.v[1], a.v[3]}}; }
inline Packed3 splatZ(Packed3 a) { return Packed3{{a.v[2], a.v[2], a.v[2], a.v[3]}}; }
inline Packed3 yzx(Packed3 a) { return Packed3{{a.v[1], a.v[2], a.v[0], a.v[3]}}; }
inline Packed3 zxy(Packed3 a) { return Packed3{{a.v[2], a.v[0], a.v[1], a.v[3]}}; }
inline float dot(Packed3 a, Packed3 b) { return a.v[0] * b.v[0] + a.v[1] * b.v[1] + a.v[2] * b.v[2]; }
inline float packedSqrt(float x) { return static_cast<float>(std::sqrt(static_cast<double>(x))); }

#endif

inline Packed3 scale(Packed3 a, float s) { return mul(a, splat(s)); }
inline float lengthSquared(Packed3 a) { return dot(a, a); }

inline Packed3 cross(Packed3 a, Packed3 b) { return sub(mul(yzx(a), zxy(b)), mul(zxy(a), yzx(b))); }

// A cross product whose first factor is fixed for many uses: its two
// shuffles are made once.
struct CrossFactor {
    Packed3 yzx, zxy;
};
inline CrossFactor crossFactor(Vec3 a) {
    Packed3 p = pack(a);
    return CrossFactor{yzx(p), zxy(p)};
}
inline Packed3 cross(const CrossFactor& a, Packed3 b) { return sub(mul(a.yzx, zxy(b)), mul(a.zxy, yzx(b))); }

// The rows of a Mat3, one per register.
struct PackedRows {
    Packed3 r0, r1, r2;
};
inline PackedRows packRows(const Mat3& m) { return PackedRows{pack(row(m, 0)), pack(row(m, 1)), pack(row(m, 2))}; }
// v.x·row0 + v.y·row1 + v.z·row2, added in that order.
inline Packed3 transposeTimes(const PackedRows& m, Packed3 v) {
    return add(add(mul(m.r0, splatX(v)), mul(m.r1, splatY(v))), mul(m.r2, splatZ(v)));
}

inline PackedRows sum(const PackedRows& a, const PackedRows& b) {
    return PackedRows{add(a.r0, b.r0), add(a.r1, b.r1), add(a.r2, b.r2)};
}

// The Mat3 cofactorInverse row by row: the cofactors of each row are the
// cross product of the other two (the same products, subtracted in the
// same order), the determinant row 0's cofactors · row 0.
inline PackedRows cofactorInverse(const PackedRows& m) {
    Packed3 c0 = cross(m.r1, m.r2);
    Packed3 c1 = cross(m.r2, m.r0);
    Packed3 c2 = cross(m.r0, m.r1);
    Packed3 d = splat(1.0f / dot(c0, m.r0));
    return PackedRows{mul(c0, d), mul(c1, d), mul(c2, d)};
}
