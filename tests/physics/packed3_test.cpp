// The solver's packed vectors must give, bit for bit, what the Vec3 code
// gives: operation by operation, on random inputs over a wide range of
// magnitudes (signed zeros and subnormals included), in every rounding mode.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "physics/body.h"
#include "physics/impulse.h"
#include "physics/mass_sums.h"
#include "physics/packed3.h"

namespace {

// The operands of one trial. Both versions of an operation get the same set and use as much of it
// as they need.
struct Inputs {
    Vec3 a, b, c, d;
    float s;
};

// Up to three vectors of result (a matrix's rows); unused ones stay zero.
struct Result {
    Vec3 v[3];
};

// The two functions must apply the same operation to the same operands, and put their answers into
// the same slots of Result, since the whole of it is compared.
struct PackedCase {
    const char* name;
    Result (*scalar)(const Inputs&);
    Result (*packed)(const Inputs&);
};

Mat3 rowsOf(const Inputs& in) { return Mat3{{in.a.x, in.a.y, in.a.z, in.b.x, in.b.y, in.b.z, in.c.x, in.c.y, in.c.z}}; }
Result one(float v) { return Result{{Vec3{v, 0.0f, 0.0f}}}; }
Result one(Vec3 v) { return Result{{v}}; }
Result rows(const Mat3& m) { return Result{{row(m, 0), row(m, 1), row(m, 2)}}; }
Result rows(const PackedRows& m) { return Result{{unpack(m.r0), unpack(m.r1), unpack(m.r2)}}; }

// A body with the inputs' mass and inertia at the position d, pushed at c.
Body bodyOf(const Inputs& in) {
    Body b{};
    b.position = in.d;
    // Inverse masses and inertias are never negative, so the sign of the random input is dropped.
    b.invMass = std::fabs(in.s);
    b.invInertia = std::fabs(in.a.x);
    return b;
}

// Five triangles of the inputs' corners: more than one block of four lanes.
constexpr int prismTriangles = 5;
void prismCorners(const Inputs& in, Vec3 (&t)[prismTriangles][3]) {
    Vec3 p[] = {in.a, in.b, in.c, in.d, scale(in.a, in.s)};
    // Triangle 0 is p0, p1, p3 and triangle 4 wraps round to p4, p0, p2. They form no closed body,
    // which does not matter: the sums need only agree.
    for (int i = 0; i < prismTriangles; ++i) {
        t[i][0] = p[i];
        t[i][1] = p[(i + 1) % prismTriangles];
        t[i][2] = p[(i + 3) % prismTriangles];
    }
}

// The prisms' sums with Vec3 operations, in the order massProperties adds them.
Result prismSums(const Inputs& in) {
    Vec3 t[prismTriangles][3];
    prismCorners(in, t);
    float volume6 = 0.0f;
    Vec3 moment{0, 0, 0};
    for (auto& tri : t) {
        Vec3 a = tri[0], b = tri[1], c = tri[2];
        // The corners dropped onto z = 0. Between them and the triangle lies a prism, which is cut
        // into three tetrahedra.
        Vec3 fa{a.x, a.y, 0.0f}, fb{b.x, b.y, 0.0f}, fc{c.x, c.y, 0.0f};
        // Each v is six times a tetrahedron's signed volume. For a = (0,0,1), b = (1,0,1), c =
        // (0,1,1) all three are 1, and their sum 3 is six times the prism's volume of 0.5.
        float v[3] = {dot(sub(fa, b), cross(sub(fc, b), sub(fb, b))), dot(sub(fa, b), cross(sub(a, b), sub(fc, b))),
                      dot(sub(fc, b), cross(sub(a, b), sub(c, b)))};
        // The four corners of each tetrahedron added up; a quarter of that is its centroid. The
        // order of the additions decides the last bits, so it must not be rearranged.
        Vec3 g[3] = {add(add(add(fa, b), fb), fc), add(add(add(a, b), fc), fa), add(add(add(a, b), c), fc)};
        for (int q = 0; q < 3; ++q) {
            volume6 += v[q];
            moment = add(moment, scale(scale(g[q], 0.25f), v[q]));
        }
    }
    return Result{{Vec3{volume6, 0.0f, 0.0f}, moment}};
}

Result prismLaneSums(const Inputs& in) {
    Vec3 t[prismTriangles][3];
    prismCorners(in, t);
    static PrismTerms<prismTriangles> terms;
    for (int i = 0; i < prismTriangles; i += 4) {
        auto lanes = [&](int corner) {
            Vec3 p[4];
            // The second block holds triangle 4 in lane 0 and has nothing for the other three, so
            // they repeat triangle 0 to avoid reading past the end.
            for (int l = 0; l < 4; ++l) p[l] = t[i + l < prismTriangles ? i + l : 0][corner];
            // Turns four points into one set of x, one of y and one of z, with a triangle to each
            // lane.
            return LanePoints{lanesOf(p[0].x, p[1].x, p[2].x, p[3].x), lanesOf(p[0].y, p[1].y, p[2].y, p[3].y),
                              lanesOf(p[0].z, p[1].z, p[2].z, p[3].z)};
        };
        workPrisms(terms, i, lanes(0), lanes(1), lanes(2));
    }
    Result r{};
    // The count of 5 keeps the repeated triangles out of the sums. The terms must be added one
    // after another as in prismSums, since float addition in another order rounds differently.
    sumPrisms(terms, prismTriangles, &r.v[0].x, &r.v[1]);
    return r;
}

// A fan of six corners: its normal as facePlane forms it with Vec3
// operations, and from the triangles' terms worked four at a time.
constexpr int fanCorners = 6;
void fanOf(const Inputs& in, Vec3 (&p)[fanCorners]) {
    Vec3 q[] = {in.a, in.b, in.c, in.d, scale(in.a, in.s), scale(in.b, in.s)};
    for (int i = 0; i < fanCorners; ++i) p[i] = q[i];
}
Result fanNormal(const Inputs& in) {
    Vec3 p[fanCorners];
    fanOf(in, p);
    // The edge to the newest corner is kept for the next triangle, so corners 2 to 5 give four
    // triangles that all start at p[0].
    Vec3 sum{0, 0, 0}, previous = sub(p[1], p[0]);
    for (int i = 2; i < fanCorners; ++i) {
        Vec3 a = sub(p[i], p[0]);
        // The newer edge comes first in the product; swapping the two would flip the normal.
        sum = add(sum, cross(a, previous));
        previous = a;
    }
    return one(sum);
}
Result laneFanNormal(const Inputs& in) {
    Vec3 p[fanCorners];
    fanOf(in, p);
    static PrismTerms<fanCorners - 2> terms;
    for (int i = 0; i < fanCorners - 2; i += 4) {
        auto lanes = [&](int corner) {
            Vec3 v[4];
            for (int l = 0; l < 4; ++l) {
                // k is the last corner of the lane's triangle: lane 0 takes corners 0, 1, 2 and
                // lane 3 takes 0, 4, 5.
                int k = 2 + (i + l < fanCorners - 2 ? i + l : 0);
                v[l] = corner == 0 ? p[0] : corner == 1 ? p[k - 1] : p[k];
            }
            return LanePoints{lanesOf(v[0].x, v[1].x, v[2].x, v[3].x), lanesOf(v[0].y, v[1].y, v[2].y, v[3].y),
                              lanesOf(v[0].z, v[1].z, v[2].z, v[3].z)};
        };
        workPrisms(terms, i, lanes(0), lanes(1), lanes(2));
    }
    return one(sumFanNormal(terms, 0, fanCorners - 2));
}

// Four contacts, one per lane: the inputs' points c, a, d, b, on a body A at
// d and a body B at b whose inverse masses and inertias differ per lane.
Vec3 setUpPoint(const Inputs& in, int lane) { return lane == 0 ? in.c : lane == 1 ? in.a : lane == 2 ? in.d : in.b; }
Body setUpBody(const Inputs& in, int lane, bool second) {
    Body b{};
    b.position = second ? in.b : in.d;
    // Scales the mass and inertia differently in each lane, so a value that ends up in the wrong
    // lane shows. The positions stay the same, which puts the point of lane 2 right on body A and
    // that of lane 3 on body B, where the arm is zero.
    float k = static_cast<float>(lane + 1);
    b.invMass = second ? std::fabs(in.c.y) * k : std::fabs(in.s) * k;
    b.invInertia = second ? std::fabs(in.c.z) / k : std::fabs(in.a.x) / k;
    return b;
}

// The contact set-up of lane L with Mat3 operations: the inverse of the
// two bodies' effective mass matrices summed, and the arm from A.
template <int L>
Result setUpOfLane(const Inputs& in) {
    Body a = setUpBody(in, L, false), b = setUpBody(in, L, true);
    Vec3 p = setUpPoint(in, L);
    // Push and response are taken at the same point, hence p twice. A's matrix is the first term
    // here and in the lane version.
    return rows(cofactorInverse(sum(effectiveMassMatrix(a, p, p), effectiveMassMatrix(b, p, p))));
}

template <int L>
Result laneSetUpOfLane(const Inputs& in) {
    Lanes4 massA, inertiaA, massB, inertiaB;
    LanePoints p, pa, pb;
    // First index the quantity, second the lane.
    float v[7][4];
    for (int l = 0; l < 4; ++l) {
        Body a = setUpBody(in, l, false), b = setUpBody(in, l, true);
        Vec3 q = setUpPoint(in, l);
        // This order is what the numbers given to lanes() below refer to: 0 to 2 the point, 3 and
        // 4 body A, 5 and 6 body B.
        float f[] = {q.x, q.y, q.z, a.invMass, a.invInertia, b.invMass, b.invInertia};
        for (int k = 0; k < 7; ++k) v[k][l] = f[k];
    }
    auto lanes = [&v](int k) { return lanesOf(v[k][0], v[k][1], v[k][2], v[k][3]); };
    p = LanePoints{lanes(0), lanes(1), lanes(2)};
    // Both bodies' positions are shared by the four contacts, so one value fills all lanes.
    pa = LanePoints{splatLanes(in.d.x), splatLanes(in.d.y), splatLanes(in.d.z)};
    pb = LanePoints{splatLanes(in.b.x), splatLanes(in.b.y), splatLanes(in.b.z)};
    massA = lanes(3);
    inertiaA = lanes(4);
    massB = lanes(5);
    inertiaB = lanes(6);
    LaneRows k = cofactorInverse(sum(laneEffectiveMassMatrix(sub(p, pa), massA, inertiaA), laneEffectiveMassMatrix(sub(p, pb), massB, inertiaB)));
    // The result holds each matrix entry for four contacts side by side. Transposing gives one
    // packed row per contact, so r0[L], r1[L] and r2[L] are the matrix of lane L; the zeros fill
    // the unused fourth component.
    Packed3 r0[4], r1[4], r2[4];
    Lanes4 zero = splatLanes(0.0f);
    transposeLanes(k.r0.x, k.r0.y, k.r0.z, zero, r0);
    transposeLanes(k.r1.x, k.r1.y, k.r1.z, zero, r1);
    transposeLanes(k.r2.x, k.r2.y, k.r2.z, zero, r2);
    return Result{{unpack(r0[L]), unpack(r1[L]), unpack(r2[L])}};
}

// The lambdas capture nothing, which lets them turn into the plain function pointers of
// PackedCase.
const PackedCase cases[] = {
    {"add", [](const Inputs& i) { return one(add(i.a, i.b)); }, [](const Inputs& i) { return one(unpack(add(pack(i.a), pack(i.b)))); }},
    {"sub", [](const Inputs& i) { return one(sub(i.a, i.b)); }, [](const Inputs& i) { return one(unpack(sub(pack(i.a), pack(i.b)))); }},
    {"scale", [](const Inputs& i) { return one(scale(i.a, i.s)); }, [](const Inputs& i) { return one(unpack(scale(pack(i.a), i.s))); }},
    {"negate", [](const Inputs& i) { return one(negate(i.a)); }, [](const Inputs& i) { return one(unpack(negate(pack(i.a)))); }},
    {"cross", [](const Inputs& i) { return one(cross(i.a, i.b)); }, [](const Inputs& i) { return one(unpack(cross(pack(i.a), pack(i.b)))); }},
    {"cross by a prepared factor", [](const Inputs& i) { return one(cross(i.a, i.b)); },
     [](const Inputs& i) { return one(unpack(cross(crossFactor(i.a), pack(i.b)))); }},
    {"dot", [](const Inputs& i) { return one(dot(i.a, i.b)); }, [](const Inputs& i) { return one(dot(pack(i.a), pack(i.b))); }},
    {"lengthSquared", [](const Inputs& i) { return one(lengthSquared(i.a)); },
     [](const Inputs& i) { return one(lengthSquared(pack(i.a))); }},
    {"transposeTimes", [](const Inputs& i) { return one(transposeTimes(rowsOf(i), i.d)); },
     [](const Inputs& i) { return one(unpack(transposeTimes(packRows(rowsOf(i)), pack(i.d)))); }},
    {"square root", [](const Inputs& i) { return one(static_cast<float>(std::sqrt(static_cast<double>(std::fabs(i.s))))); },
     [](const Inputs& i) { return one(packedSqrt(std::fabs(i.s))); }},
    {"flat", [](const Inputs& i) { return one(Vec3{i.a.x, i.a.y, 0.0f}); }, [](const Inputs& i) { return one(unpack(flat(pack(i.a)))); }},
    // Loaded in one go with the vertex's flags behind it.
    {"vertex position", [](const Inputs& i) { return one(i.a); },
     [](const Inputs& i) {
         // The flags are nonzero, so they would show in the result if the load let them into the
         // position.
         Vertex v{i.a, 1, 1, -1};
         return one(unpack(packedPosition(v)));
     }},
    {"cofactorInverse", [](const Inputs& i) { return rows(cofactorInverse(rowsOf(i))); },
     [](const Inputs& i) { return rows(cofactorInverse(packRows(rowsOf(i)))); }},
    {"sum of matrices", [](const Inputs& i) { return rows(sum(rowsOf(i), transpose(rowsOf(i)))); },
     [](const Inputs& i) { return rows(sum(packRows(rowsOf(i)), packRows(transpose(rowsOf(i))))); }},
    {"effective mass matrix", [](const Inputs& i) { Body b = bodyOf(i); return rows(effectiveMassMatrix(b, i.c, i.c)); },
     [](const Inputs& i) { Body b = bodyOf(i); return rows(packedEffectiveMassMatrix(b, i.c)); }},
    {"prisms four triangles at a time", prismSums, prismLaneSums},
    {"fan normal four triangles at a time", fanNormal, laneFanNormal},
    {"contact set-up four at a time, lane 0", setUpOfLane<0>, laneSetUpOfLane<0>},
    {"contact set-up four at a time, lane 1", setUpOfLane<1>, laneSetUpOfLane<1>},
    {"contact set-up four at a time, lane 2", setUpOfLane<2>, laneSetUpOfLane<2>},
    {"contact set-up four at a time, lane 3", setUpOfLane<3>, laneSetUpOfLane<3>},
};

// Mostly ordinary magnitudes, with zeros of both signs, tiny and huge values.
float randomFloat(std::mt19937& gen) {
    // One draw in twenty gives a zero and one a tiny value; the other eighteen are ordinary.
    int kind = static_cast<int>(gen() % 20);
    float sign = (gen() & 1) ? -1.0f : 1.0f;
    // The product keeps the sign, so -0 comes up as well, and sameBits tells it from +0.
    if (kind == 0) return sign * 0.0f;
    // 23 random bits over 2^23, a division without rounding, give a value from 1 up to just below
    // 2.
    float mantissa = 1.0f + static_cast<float>(gen() % (1 << 23)) / static_cast<float>(1 << 23);
    // Tiny exponents run from -140 to -121, across the float's smallest normal exponent of -126,
    // so some results are subnormal. Ordinary ones run from -30 to 29.
    int exponent = kind == 1 ? -140 + static_cast<int>(gen() % 20) : -30 + static_cast<int>(gen() % 60);
    return sign * std::ldexp(mantissa, exponent);
}

// Braces evaluate their members from left to right, so the draws come in a fixed order and a seed
// gives the same vectors again.
Vec3 randomVec3(std::mt19937& gen) { return Vec3{randomFloat(gen), randomFloat(gen), randomFloat(gen)}; }

// Kept out of line so that no arithmetic can be moved across the mode switch.
#if defined(__GNUC__) && !defined(__clang__)
[[gnu::noipa]]
#else
[[gnu::noinline]]
#endif
Result inMode(int mode, Result (*op)(const Inputs&), const Inputs& in) {
    // The mode belongs to the whole thread. It is put back before returning so that the random
    // draws and the test's own arithmetic keep the usual rounding.
    int saved = std::fegetround();
    std::fesetround(mode);
    Result r = op(in);
    std::fesetround(saved);
    return r;
}

// Comparing floats with == would let +0 pass for -0 and reject a NaN that both sides share;
// comparing the bytes does neither.
bool sameBits(const Result& x, const Result& y) { return std::memcmp(&x, &y, sizeof x) == 0; }

}  // namespace

TEST(Packed3, EveryOperationMatchesTheScalarOneBitForBitInEveryRoundingMode) {
    const int modes[] = {FE_DOWNWARD, FE_TONEAREST, FE_UPWARD, FE_TOWARDZERO};
    for (int mode : modes) {
        // Seeded anew for each mode, and the draws are made outside inMode, so all four modes see
        // the same inputs. The cases share one generator, so a case added to the middle of the
        // table changes the inputs of those after it.
        std::mt19937 gen(26);
        for (const PackedCase& c : cases) {
            int mismatches = 0;
            Inputs first{};
            for (int trial = 0; trial < 20000; ++trial) {
                Inputs in{randomVec3(gen), randomVec3(gen), randomVec3(gen), randomVec3(gen), randomFloat(gen)};
                Result want = inMode(mode, c.scalar, in);
                Result got = inMode(mode, c.packed, in);
                // The old count is tested and then raised, so the inputs kept are those of the
                // first mismatch while the later ones are just counted.
                if (!sameBits(want, got) && mismatches++ == 0) first = in;
            }
            EXPECT_EQ(mismatches, 0) << c.name << " in rounding mode " << mode << ", first at a = (" << first.a.x << ", "
                                     << first.a.y << ", " << first.a.z << ") s = " << first.s;
        }
    }
}
