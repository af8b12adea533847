#pragma once
// Single-precision vector used by the simulation, camera and renderer.
// Each operation computes from its float inputs at a wider precision and
// rounds every stored component to float once, so chains of operations are
// rounded after every step, as the simulation was tuned with. (Products of
// two floats are exact in double; under rounding toward minus infinity,
// rounding to double and then to float equals rounding to float directly.)
#include <cmath>

struct Vec3 {
    float x, y, z;
};

// The dot product at double precision, for the operations that go on
// computing with it before they store.
inline double wideDot(Vec3 a, Vec3 b) {
    return static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y + static_cast<double>(a.z) * b.z;
}

inline Vec3 set(float x, float y, float z) { return Vec3{x, y, z}; }
inline Vec3 add(Vec3 a, Vec3 b) { return Vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 sub(Vec3 a, Vec3 b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 scale(Vec3 a, float s) { return Vec3{a.x * s, a.y * s, a.z * s}; }
inline Vec3 negate(Vec3 a) { return Vec3{-a.x, -a.y, -a.z}; }
inline void addTo(Vec3& a, Vec3 b) { a = add(a, b); }
inline void subFrom(Vec3& a, Vec3 b) { a = sub(a, b); }
inline float dot(Vec3 a, Vec3 b) { return static_cast<float>(wideDot(a, b)); }
inline float lengthSquared(Vec3 a) { return static_cast<float>(wideDot(a, a)); }

inline Vec3 cross(Vec3 a, Vec3 b) {
    double ax = a.x, ay = a.y, az = a.z;
    return Vec3{static_cast<float>(ay * b.z - az * b.y), static_cast<float>(az * b.x - ax * b.z),
                static_cast<float>(ax * b.y - ay * b.x)};
}

// In place; returns the reciprocal length, 0 for a zero vector (which stays zero).
inline float normalize(Vec3& a) {
    double length = std::sqrt(wideDot(a, a));
    double k = length != 0.0 ? 1.0 / length : 0.0;
    a = Vec3{static_cast<float>(a.x * k), static_cast<float>(a.y * k), static_cast<float>(a.z * k)};
    return static_cast<float>(k);
}

inline Vec3 normalized(Vec3 a) {
    normalize(a);
    return a;
}

// Turns v clockwise about the unit axis k (the reverse of the right-hand
// rule); paired with the reversed angular-velocity sign this gives ordinary
// physical motion. The three terms are formed and stored first, then summed
// as v·c + axis term + cross term.
inline void rotateAboutAxis(Vec3& v, Vec3 k, float c, float s) {
    Vec3 crossTerm = scale(cross(v, k), s);
    double along = wideDot(k, v) * (1.0 - static_cast<double>(c));
    Vec3 axisTerm{static_cast<float>(k.x * along), static_cast<float>(k.y * along), static_cast<float>(k.z * along)};
    v = add(add(scale(v, c), axisTerm), crossTerm);
}

// Rotation by the angle |r| about r's direction; a zero r leaves v alone.
inline void rotateByVector(Vec3& v, Vec3 r) {
    double t = std::sqrt(wideDot(r, r));
    if (t == 0.0) return;
    Vec3 k = normalized(r);
    rotateAboutAxis(v, k, static_cast<float>(std::cos(t)), static_cast<float>(std::sin(t)));
}
