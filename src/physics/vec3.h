#pragma once
// Single-precision vector used by the simulation, camera and renderer.
// Every operation rounds each stored component to float; chains of
// operations are therefore rounded after every step. The controller's and
// the solver's constants hold the figures up under exactly this rounding:
// keeping a chain in double would play other bouts.
#include <cmath>

struct Vec3 {
    float x, y, z;
};

inline Vec3 set(float x, float y, float z) { return Vec3{x, y, z}; }
inline Vec3 add(Vec3 a, Vec3 b) { return Vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 sub(Vec3 a, Vec3 b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 scale(Vec3 a, float s) { return Vec3{a.x * s, a.y * s, a.z * s}; }
inline Vec3 negate(Vec3 a) { return Vec3{-a.x, -a.y, -a.z}; }
inline void addTo(Vec3& a, Vec3 b) { a = add(a, b); }
inline void subFrom(Vec3& a, Vec3 b) { a = sub(a, b); }
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float lengthSquared(Vec3 a) { return a.x * a.x + a.y * a.y + a.z * a.z; }

inline Vec3 cross(Vec3 a, Vec3 b) {
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// In place; returns the reciprocal length, 0 for a zero vector (which stays zero).
inline float normalize(Vec3& a) {
    float len = static_cast<float>(std::sqrt(static_cast<double>(lengthSquared(a))));
    float k = len != 0.0f ? 1.0f / len : 0.0f;
    a = scale(a, k);
    return k;
}

inline Vec3 normalized(Vec3 a) {
    normalize(a);
    return a;
}

// Turns v clockwise about the unit axis k (the reverse of the right-hand
// rule); paired with the reversed angular-velocity sign this gives ordinary
// physical motion.
inline void rotateAboutAxis(Vec3& v, Vec3 k, float c, float s) {
    Vec3 crossTerm = scale(cross(v, k), s);
    Vec3 axisTerm = scale(k, dot(k, v) * (1.0f - c));
    v = add(add(scale(v, c), axisTerm), crossTerm);
}

// Rotation by the angle |r| about r's direction; a zero r leaves v alone.
inline void rotateByVector(Vec3& v, Vec3 r) {
    float t = static_cast<float>(std::sqrt(static_cast<double>(lengthSquared(r))));
    if (t == 0.0f) return;
    Vec3 k = normalized(r);
    rotateAboutAxis(v, k, static_cast<float>(std::cos(static_cast<double>(t))),
                    static_cast<float>(std::sin(static_cast<double>(t))));
}
