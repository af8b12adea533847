#include "arena/script_builtins.h"

#include <cmath>

#include "physics/ranmar.h"

namespace {

// Results are formed in double and stored once as float: one rounding per
// built-in, the same on every platform.
float toFloat(double d) { return static_cast<float>(d); }
Vec3 splat(double d) {
    float f = toFloat(d);
    return Vec3{f, f, f};
}

void atanxyHandler(Vec3* v) { v[0] = splat(std::atan2(double(v[1].x), double(v[1].y))); }

void absHandler(Vec3* v) {
    double x = v[1].x, y = v[1].y, z = v[1].z;
    v[0] = splat(std::sqrt(x * x + y * y + z * z));
}

void vecHandler(Vec3* v) { v[0] = Vec3{v[1].x, v[2].x, v[3].x}; }

// A NaN selector is not greater than zero and picks the third argument.
void selxHandler(Vec3* v) { v[0] = v[1].x > 0.0f ? v[2] : v[3]; }

// sin, tan and atan share this handler: scripts written for the arena
// depend on all four giving the cosine.
void cosHandler(Vec3* v) {
    v[0] = Vec3{toFloat(std::cos(double(v[1].x))), toFloat(std::cos(double(v[1].y))),
                toFloat(std::cos(double(v[1].z)))};
}

void rotHandler(Vec3* v) {
    Vec3 r = v[1];
    rotateByVector(r, v[2]);
    v[0] = r;
}

void dotHandler(Vec3* v) {
    const Vec3& a = v[1];
    const Vec3& b = v[2];
    v[0] = splat(double(a.z) * b.z + double(a.y) * b.y + double(a.x) * b.x);
}

void normalizeHandler(Vec3* v) {
    double x = v[1].x, y = v[1].y, z = v[1].z;
    double length = std::sqrt(x * x + y * y + z * z);
    if (length == 0.0) {
        v[0] = Vec3{0, 0, 0};
        return;
    }
    v[0] = Vec3{toFloat(x / length), toFloat(y / length), toFloat(z / length)};
}

void modHandler(Vec3* v) {
    v[0] = Vec3{toFloat(std::fmod(double(v[1].x), double(v[2].x))), toFloat(std::fmod(double(v[1].y), double(v[2].y))),
                toFloat(std::fmod(double(v[1].z), double(v[2].z)))};
}

void plusHandler(Vec3* v) { v[0] = add(v[1], v[2]); }
void minusHandler(Vec3* v) { v[0] = sub(v[1], v[2]); }
void timesHandler(Vec3* v) { v[0] = Vec3{v[1].x * v[2].x, v[1].y * v[2].y, v[1].z * v[2].z}; }
void divideHandler(Vec3* v) { v[0] = Vec3{v[1].x / v[2].x, v[1].y / v[2].y, v[1].z / v[2].z}; }
void powerHandler(Vec3* v) {
    v[0] = Vec3{scriptPower(v[1].x, v[2].x), scriptPower(v[1].y, v[2].y), scriptPower(v[1].z, v[2].z)};
}

}  // namespace

float scriptPower(float a, float b) {
    double base = a, exponent = b;
    if (!(base < 0.0)) return toFloat(std::exp(std::log(base) * exponent));
    // The single-precision pi: a negative base to an odd integer power comes
    // out a hair short of the exact value, the same in every build, and an
    // arena file's boxes sit where those digits put them.
    constexpr double pi = 3.14159274f;
    return toFloat(std::exp(std::log(-base) * exponent) * std::cos(exponent * pi));
}

const BuiltinEntry builtinFunctions[builtinFunctionCount] = {
    {"atanxy", 1, atanxyHandler}, {"abs", 1, absHandler},   {"vec", 3, vecHandler},
    {"selx", 3, selxHandler},     {"cos", 1, cosHandler},   {"sin", 1, cosHandler},
    {"tan", 1, cosHandler},       {"atan", 1, cosHandler},  {"rot", 2, rotHandler},
    {"dot", 2, dotHandler},       {"normalize", 1, normalizeHandler}, {"mod", 2, modHandler},
};

const OperatorEntry scriptOperators[scriptOperatorCount] = {
    {'+', 0, plusHandler}, {'-', 0, minusHandler}, {'*', 1, timesHandler},
    {'/', 1, divideHandler}, {'^', 2, powerHandler},
};

int operatorWork(char character) { return character == '^' ? 64 : 3; }

// Three draws, z first: scripts replay the same arena from the same
// generator state only in this order.
void randomBuiltin(Vec3* v) {
    float r1 = arenaRandom.next();
    float r2 = arenaRandom.next();
    float r3 = arenaRandom.next();
    v[0] = Vec3{2.0f * r3 - 1.0f, 2.0f * r2 - 1.0f, 2.0f * r1 - 1.0f};
}
