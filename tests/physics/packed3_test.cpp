// The solver's packed vectors must give, bit for bit, what the Vec3 code
// gives: operation by operation, on random inputs over a wide range of
// magnitudes (signed zeros and subnormals included), in every rounding mode.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "physics/packed3.h"

namespace {

struct Inputs {
    Vec3 a, b, c, d;
    float s;
};

struct PackedCase {
    const char* name;
    Vec3 (*scalar)(const Inputs&);
    Vec3 (*packed)(const Inputs&);
};

Mat3 rowsOf(const Inputs& in) { return Mat3{{in.a.x, in.a.y, in.a.z, in.b.x, in.b.y, in.b.z, in.c.x, in.c.y, in.c.z}}; }
Vec3 one(float v) { return Vec3{v, 0.0f, 0.0f}; }

const PackedCase cases[] = {
    {"add", [](const Inputs& i) { return add(i.a, i.b); }, [](const Inputs& i) { return unpack(add(pack(i.a), pack(i.b))); }},
    {"sub", [](const Inputs& i) { return sub(i.a, i.b); }, [](const Inputs& i) { return unpack(sub(pack(i.a), pack(i.b))); }},
    {"scale", [](const Inputs& i) { return scale(i.a, i.s); }, [](const Inputs& i) { return unpack(scale(pack(i.a), i.s)); }},
    {"negate", [](const Inputs& i) { return negate(i.a); }, [](const Inputs& i) { return unpack(negate(pack(i.a))); }},
    {"cross", [](const Inputs& i) { return cross(i.a, i.b); }, [](const Inputs& i) { return unpack(cross(pack(i.a), pack(i.b))); }},
    {"cross by a prepared factor", [](const Inputs& i) { return cross(i.a, i.b); },
     [](const Inputs& i) { return unpack(cross(crossFactor(i.a), pack(i.b))); }},
    {"dot", [](const Inputs& i) { return one(dot(i.a, i.b)); }, [](const Inputs& i) { return one(dot(pack(i.a), pack(i.b))); }},
    {"lengthSquared", [](const Inputs& i) { return one(lengthSquared(i.a)); },
     [](const Inputs& i) { return one(lengthSquared(pack(i.a))); }},
    {"transposeTimes", [](const Inputs& i) { return transposeTimes(rowsOf(i), i.d); },
     [](const Inputs& i) { return unpack(transposeTimes(packRows(rowsOf(i)), pack(i.d))); }},
    {"square root", [](const Inputs& i) { return one(static_cast<float>(std::sqrt(static_cast<double>(std::fabs(i.s))))); },
     [](const Inputs& i) { return one(packedSqrt(std::fabs(i.s))); }},
};

// Mostly ordinary magnitudes, with zeros of both signs, tiny and huge values.
float randomFloat(std::mt19937& gen) {
    int kind = static_cast<int>(gen() % 20);
    float sign = (gen() & 1) ? -1.0f : 1.0f;
    if (kind == 0) return sign * 0.0f;
    float mantissa = 1.0f + static_cast<float>(gen() % (1 << 23)) / static_cast<float>(1 << 23);
    int exponent = kind == 1 ? -140 + static_cast<int>(gen() % 20) : -30 + static_cast<int>(gen() % 60);
    return sign * std::ldexp(mantissa, exponent);
}

Vec3 randomVec3(std::mt19937& gen) { return Vec3{randomFloat(gen), randomFloat(gen), randomFloat(gen)}; }

// Kept out of line so that no arithmetic can be moved across the mode switch.
#if defined(__GNUC__) && !defined(__clang__)
[[gnu::noipa]]
#else
[[gnu::noinline]]
#endif
Vec3 inMode(int mode, Vec3 (*op)(const Inputs&), const Inputs& in) {
    int saved = std::fegetround();
    std::fesetround(mode);
    Vec3 r = op(in);
    std::fesetround(saved);
    return r;
}

bool sameBits(Vec3 x, Vec3 y) { return std::memcmp(&x, &y, sizeof x) == 0; }

}  // namespace

TEST(Packed3, EveryOperationMatchesTheScalarOneBitForBitInEveryRoundingMode) {
    const int modes[] = {FE_DOWNWARD, FE_TONEAREST, FE_UPWARD, FE_TOWARDZERO};
    for (int mode : modes) {
        std::mt19937 gen(26);
        for (const PackedCase& c : cases) {
            int mismatches = 0;
            Inputs first{};
            for (int trial = 0; trial < 20000; ++trial) {
                Inputs in{randomVec3(gen), randomVec3(gen), randomVec3(gen), randomVec3(gen), randomFloat(gen)};
                Vec3 want = inMode(mode, c.scalar, in);
                Vec3 got = inMode(mode, c.packed, in);
                if (!sameBits(want, got) && mismatches++ == 0) first = in;
            }
            EXPECT_EQ(mismatches, 0) << c.name << " in rounding mode " << mode << ", first at a = (" << first.a.x << ", "
                                     << first.a.y << ", " << first.a.z << ") s = " << first.s;
        }
    }
}
