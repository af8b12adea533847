/*
 * Builds, inverts and turns row-major 3x3 matrices in float. The single-axis turns reduce to
 * turnRows or turnColumns, which mix two rows or two columns in place, while rotateRowsByVector
 * turns each row as a vector. None of the turns renormalizes, so rounding error builds up until
 * orthonormalize is called.
 */
#include "physics/mat3.h"

namespace {

float cosOf(float t) { return static_cast<float>(std::cos(static_cast<double>(t))); }
float sinOf(float t) { return static_cast<float>(std::sin(static_cast<double>(t))); }

// p' = c·p - s·q; q' = s·p + c·q, element by element over rows p and q.
void turnRows(Mat3& a, int p, int q, float t) {
    float c = cosOf(t), s = sinOf(t);
    for (int k = 0; k < 3; ++k) {
        float vp = a.m[3 * p + k], vq = a.m[3 * q + k];
        a.m[3 * p + k] = c * vp - s * vq;
        a.m[3 * q + k] = s * vp + c * vq;
    }
}

void turnColumns(Mat3& a, int p, int q, float t) {
    float c = cosOf(t), s = sinOf(t);
    for (int k = 0; k < 3; ++k) {
        float vp = a.m[3 * k + p], vq = a.m[3 * k + q];
        a.m[3 * k + p] = c * vp - s * vq;
        a.m[3 * k + q] = s * vp + c * vq;
    }
}

}  // namespace

Mat3 identity() { return Mat3{{1, 0, 0, 0, 1, 0, 0, 0, 1}}; }

void setRow(Mat3& a, int i, Vec3 v) {
    a.m[3 * i] = v.x;
    a.m[3 * i + 1] = v.y;
    a.m[3 * i + 2] = v.z;
}

Mat3 transpose(const Mat3& a) {
    return Mat3{{a.m[0], a.m[3], a.m[6], a.m[1], a.m[4], a.m[7], a.m[2], a.m[5], a.m[8]}};
}

Mat3 sum(const Mat3& a, const Mat3& b) {
    Mat3 r;
    for (int i = 0; i < 9; ++i) r.m[i] = a.m[i] + b.m[i];
    return r;
}

// Forms aᵀ·b without a temporary: entry (i, j) is column i of a dotted with column j of b.
Mat3 transposeProduct(const Mat3& a, const Mat3& b) {
    Mat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[3 * i + j] = a.m[i] * b.m[j] + a.m[3 + i] * b.m[3 + j] + a.m[6 + i] * b.m[6 + j];
    return r;
}

Mat3 cofactorInverse(const Mat3& a) {
    const float* m = a.m;
    float c00 = m[4] * m[8] - m[5] * m[7];
    float c01 = m[5] * m[6] - m[3] * m[8];
    float c02 = m[3] * m[7] - m[4] * m[6];
    // Expansion along row 0 reuses its cofactors: diag(2, 4, 5) gives 20·2 = 40, and the first
    // entry ends as 20/40 = 0.5.
    float det = c00 * m[0] + c01 * m[1] + c02 * m[2];
    float d = 1.0f / det;
    Mat3 r{{c00, c01, c02,
            m[2] * m[7] - m[1] * m[8], m[0] * m[8] - m[2] * m[6], m[1] * m[6] - m[0] * m[7],
            m[1] * m[5] - m[2] * m[4], m[2] * m[3] - m[0] * m[5], m[0] * m[4] - m[1] * m[3]}};
    for (float& v : r.m) v *= d;
    return r;
}

void rotateRowsByVector(Mat3& a, Vec3 r) {
    float t = static_cast<float>(std::sqrt(static_cast<double>(lengthSquared(r))));
    if (t == 0.0f) return;
    Vec3 k = normalized(r);
    float c = cosOf(t), s = sinOf(t);
    for (int i = 0; i < 3; ++i) {
        Vec3 v = row(a, i);
        rotateAboutAxis(v, k, c, s);
        setRow(a, i, v);
    }
}

void orthonormalize(Mat3& a) {
    Vec3 r0 = normalized(row(a, 0));
    Vec3 r1 = normalized(row(a, 1));
    // Row 0 keeps its direction and row 1 only loses its part along row 0. Row 2's old value is
    // discarded, so the result is right-handed whatever it held.
    Vec3 r2 = cross(r0, r1);
    r1 = cross(r2, r0);
    setRow(a, 0, r0);
    setRow(a, 1, r1);
    setRow(a, 2, r2);
}

// Positive t turns right-handed rows by the right-hand rule: a quarter turn about X makes row 1
// the old row 2, and row 2 the negated old row 1.
void rotateRowsY(Mat3& a, float t) { turnRows(a, 0, 2, t); }
void rotateRowsX(Mat3& a, float t) { turnRows(a, 2, 1, t); }
void rotateRowsZ(Mat3& a, float t) { turnRows(a, 1, 0, t); }
// The column turns go clockwise instead, like rotateRowsByVector: a quarter turn about Z takes a
// row (1, 0, 0) to (0, -1, 0).
void rotateColumnsY(Mat3& a, float t) { turnColumns(a, 0, 2, t); }
void rotateColumnsX(Mat3& a, float t) { turnColumns(a, 2, 1, t); }
void rotateColumnsZ(Mat3& a, float t) { turnColumns(a, 1, 0, t); }
