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
