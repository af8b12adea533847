#pragma once
// Row-major 3x3 matrix. A body's orientation holds its axes in world
// coordinates as rows: timesVector maps world to body, transposeTimes body
// to world.
#include "physics/vec3.h"

struct Mat3 {
    float m[9];
};

Mat3 identity();
inline Vec3 row(const Mat3& a, int i) { return Vec3{a.m[3 * i], a.m[3 * i + 1], a.m[3 * i + 2]}; }
void setRow(Mat3& a, int i, Vec3 v);
inline Vec3 timesVector(const Mat3& a, Vec3 v) { return Vec3{dot(row(a, 0), v), dot(row(a, 1), v), dot(row(a, 2), v)}; }
inline Vec3 transposeTimes(const Mat3& a, Vec3 v) {
    return add(add(scale(row(a, 0), v.x), scale(row(a, 1), v.y)), scale(row(a, 2), v.z));
}
Mat3 transpose(const Mat3& a);
Mat3 sum(const Mat3& a, const Mat3& b);
Mat3 transposeProduct(const Mat3& a, const Mat3& b);
// Cofactors over the determinant without transposing: the inverse only for
// the symmetric effective-mass matrices it is used on. No zero guard.
Mat3 cofactorInverse(const Mat3& a);

// The range of body sizes whose contact matrices cofactorInverse can
// invert in float. Against the fixed ground a body's contact matrix is
//   K = invMass·I + invInertia·(|r|²I − r rᵀ),
// r the arm from the body's centre to the contact point (|r| ≤ radius).
// Its eigenvalues are invMass and, twice, invMass + invInertia·|r|², and
// with inertia = mass·(0.4·radius)² the latter is at most 7.25·invMass.
// With mass = volume6 (the unscaled mass) that gives
//   1/volume6³ ≤ det K ≤ (7.25/volume6)³.
// A second free body adds a matrix of the same kind, which only raises
// the determinant, and at most doubles the largest eigenvalue.
// - Large bodies: 1/det is taken in float, so det must stay a normal float
//   (≥ 2^-126), or it rounds to a subnormal or 0 and the inverse becomes
//   infinite and then NaN: volume6 ≤ 2^(126/3) = 2^42, a cube of half-extent
//   4,509.
// - Small bodies: every entry then stays below 14.5/volume6, a product of
//   three entries below (14.5/volume6)³, and the six-term sums behind det
//   below 6·(14.5/volume6)³; for that to stay under FLT_MAX ≈ 2^128,
//   volume6 ≥ 2^-36 (entries below 2^40, products below 2^120).
constexpr float maxSolvableVolume6 = 4398046511104.0f;     // 2^42
constexpr float minSolvableVolume6 = 1.4551915228e-11f;  // 2^-36
void rotateRowsByVector(Mat3& a, Vec3 r);
void orthonormalize(Mat3& a);

// Single-axis rotations in place: rows turn a body about its own axis,
// columns about a world axis.
void rotateRowsX(Mat3& a, float t);
void rotateRowsY(Mat3& a, float t);
void rotateRowsZ(Mat3& a, float t);
void rotateColumnsX(Mat3& a, float t);
void rotateColumnsY(Mat3& a, float t);
void rotateColumnsZ(Mat3& a, float t);
