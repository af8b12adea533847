#pragma once
// Scalar helpers of the controller: the standard library on double
// arguments, each result stored as float as the simulation keeps it.
#include <cmath>

inline float fsin(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
inline float fcos(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }
inline float fsqrt(float a) { return static_cast<float>(std::sqrt(static_cast<double>(a))); }
inline float fexp(float a) { return static_cast<float>(std::exp(static_cast<double>(a))); }
inline float ftan(float a) { return static_cast<float>(std::tan(static_cast<double>(a))); }

// Smooth 0..1 ramp.
inline float ease(float t) { return 3.0f * t * t - 2.0f * t * t * t; }

inline float clampf(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }

constexpr float piFloat = 3.14159274f;
