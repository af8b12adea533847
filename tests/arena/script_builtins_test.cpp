// The built-in functions and operators: what each computes, including the
// deliberate oddities (sin, tan and atan give the cosine; random draws z
// first) and the domain cases that flow on as infinities or NaN.
#include "physics/ranmar.h"
#include "script_fixture.h"

namespace {

// A tolerance of 0 asks for the exact float. NaN matches only NaN, and an infinity only one of the
// same sign, whatever the tolerance.
struct BuiltinCase {
    const char* expression;
    Vec3 expected;
    float tolerance;
};

// GoogleTest finds this by its argument type and names a failing case by its expression instead of
// by raw bytes.
void PrintTo(const BuiltinCase& c, std::ostream* os) { *os << '"' << c.expression << '"'; }

class Builtins : public ScriptTest, public ::testing::WithParamInterface<BuiltinCase> {};

TEST_P(Builtins, Compute) {
    const BuiltinCase& c = GetParam();
    ASSERT_EQ(compile(std::string("r = ") + c.expression), "");
    EXPECT_TRUE(vecNear(globalValue("r"), c.expected, c.tolerance));
}

const float sqrt2 = 1.41421356f;

// selx decides by the x of its first argument alone and takes the second only when that is above
// zero, so 0 and NaN give the third. atanxy measures from the y axis and ignores z. mod keeps the
// sign of the dividend. Powers of a negative base fit the size times cos(pi * exponent):
// (-8)^(1/3) is 2 * 0.5 = 1.
const BuiltinCase builtinCases[] = {
    {"vec(1,2,3)", Vec3{1, 2, 3}, 0},
    {"vec(vec(1,2,3), 5, 6)", Vec3{1, 5, 6}, 0},
    {"abs(vec(3,4,0))", all(5), 0},
    {"abs(vec(-2,0,0))", all(2), 0},
    {"dot(vec(1,2,3), vec(4,5,6))", all(32), 0},
    {"selx(0, 1, 2)", all(2), 0},
    {"selx(0.5, 1, 2)", all(1), 0},
    {"selx(-1, 1, 2)", all(2), 0},
    {"selx(0/0, 1, 2)", all(2), 0},
    {"selx(vec(1,-1,-1), vec(1,2,3), 2)", Vec3{1, 2, 3}, 0},
    {"sin(0)", all(1), 0},
    {"tan(0)", all(1), 0},
    {"atan(0)", all(1), 0},
    {"cos(vec(0, pi, pi/2))", Vec3{1, -1, 0}, 1e-6f},
    {"sin(pi/2)", all(0), 1e-6f},
    {"atanxy(vec(1,0,0))", all(1.57079637f), 1e-6f},
    {"atanxy(vec(0,1,0))", all(0), 0},
    {"atanxy(vec(1,1,9))", all(0.785398163f), 1e-6f},
    {"rot(vec(0,1,0), vec(pi/2,0,0))", Vec3{0, 0, -1}, 1e-6f},
    {"rot(vec(1,2,3), 0)", Vec3{1, 2, 3}, 0},
    {"normalize(vec(0,0,0))", all(0), 0},
    {"normalize(vec(3,0,4))", Vec3{0.6f, 0, 0.8f}, 1e-7f},
    {"mod(vec(7,-7,7), 3)", Vec3{1, -1, 1}, 0},
    {"mod(7.5, 2)", all(1.5f), 0},
    {"mod(1, 0)", all(NAN), 0},
    {"2^0.5", all(sqrt2), 2e-7f},
    {"(-2)^2", all(4), 4e-6f},
    {"(-2)^3", all(-8), 8e-6f},
    {"(-8)^(1/3)", all(1), 1e-6f},
    {"0^0", all(NAN), 0},
    {"0^2", all(0), 0},
    {"4^-0.5", all(0.5f), 1e-7f},
    {"1/0", all(INFINITY), 0},
    {"-1/0", all(-INFINITY), 0},
    {"0/0", all(NAN), 0},
};

INSTANTIATE_TEST_SUITE_P(Table, Builtins, ::testing::ValuesIn(builtinCases));

TEST_F(ScriptTest, RandomDrawsZThenYThenXAndIgnoresItsArgument) {
    seedArenaRandom();
    Ranmar reference;
    reference.seed(arenaSeedIJ, arenaSeedKL);
    ASSERT_EQ(compile("a = random(0); b = random(99)"), "");
    for (const char* name : {"a", "b"}) {
        // Declarators are evaluated in order, so r1 is the first number drawn and belongs to z.
        // Each number r is stretched to 2r - 1.
        float r1 = reference.next(), r2 = reference.next(), r3 = reference.next();
        EXPECT_TRUE(vecNear(globalValue(name), Vec3{2 * r3 - 1, 2 * r2 - 1, 2 * r1 - 1})) << name;
    }
    Vec3 a = globalValue("a"), b = globalValue("b");
    EXPECT_FALSE(a.x == b.x && a.y == b.y && a.z == b.z);
}

// vec uses only the x of each argument, so the nine numbers drawn leave the third, sixth and
// ninth. Another order of evaluation would swap the components.
TEST_F(ScriptTest, ArgumentsAreEvaluatedLeftToRight) {
    arenaRandom.seed(1, 2);
    Ranmar reference;
    reference.seed(1, 2);
    ASSERT_EQ(compile("v = vec(random(0), random(0), random(0))"), "");
    float expected[3];
    for (float& e : expected) {
        reference.next();
        reference.next();
        e = 2 * reference.next() - 1;  // x of each draw is its third number
    }
    EXPECT_TRUE(vecNear(globalValue("v"), Vec3{expected[0], expected[1], expected[2]}));
}

}  // namespace
