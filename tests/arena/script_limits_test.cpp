// Limits of our own: whatever the script, reading ends in bounded time and
// stack with a clear message.
#include "script_fixture.h"

namespace {

std::string repeated(const std::string& piece, int times) {
    std::string s;
    s.reserve(piece.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

std::string sumOf(int operands) { return "x = 1" + repeated("+1", operands - 1); }

std::string parameterList(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += (i ? ",p" : "p") + std::to_string(i);
    return s;
}

TEST_F(ScriptTest, SixteenParametersAreTheMost) {
    std::string list = parameterList(16);
    ASSERT_EQ(compile("many(" + list + ")={p15;}; y = many(" + repeated("1,", 15) + "7)"), "");
    EXPECT_TRUE(vecNear(globalValue("y"), all(7)));
    EXPECT_EQ(compile("toomany(" + parameterList(17) + ")={p0;}"), tooManyParametersMessage);
}

TEST_F(ScriptTest, SixtyFourOperandsPerLevelAreTheMost) {
    ASSERT_EQ(compile(sumOf(64)), "");
    EXPECT_TRUE(vecNear(globalValue("x"), all(64)));
    EXPECT_EQ(compile(sumOf(65)), tooManyOperandsMessage);
    // A bracket is a level of its own.
    ASSERT_EQ(compile("x = (" + sumOf(64).substr(4) + ")" + repeated("+1", 63)), "");
    EXPECT_TRUE(vecNear(globalValue("x"), all(127)));
}

TEST_F(ScriptTest, DeepNestingEndsWithAnError) {
    const int deep = 100000;
    EXPECT_EQ(compile("x = " + repeated("(", deep) + "1" + repeated(")", deep)), nestingTooDeepMessage);
    EXPECT_EQ(compile("x = " + repeated("abs(", deep) + "1" + repeated(")", deep)), nestingTooDeepMessage);
    EXPECT_EQ(compile(repeated("repeat(1){", deep) + repeated("}", deep)), nestingTooDeepMessage);
    EXPECT_EQ(compile("x = " + repeated("-", deep) + "1"), "");
    // Moderate nesting is fine.
    ASSERT_EQ(compile("x = " + repeated("(", 100) + "3" + repeated(")", 100)), "");
    EXPECT_TRUE(vecNear(globalValue("x"), all(3)));
}

TEST_F(ScriptTest, RunawayRecursionEndsWithAnError) {
    EXPECT_EQ(compile("loop(a)={loop(a);}; loop(1);"), callsTooDeepMessage);
    EXPECT_EQ(compile("ping()={pong();}; pong()={ping();}; ping();"), callsTooDeepMessage);
    EXPECT_EQ(scriptCompiler.callDepth, 0);
    EXPECT_EQ(scriptCompiler.parameterScope, nullptr);
    // Chains well inside the bound work.
    ASSERT_EQ(compile("c0(a)={a+1;}; c1(a)={c0(a)+1;}; c2(a)={c1(a)+1;}; c3(a)={c2(a)+1;}; y = c3(0)"), "");
    EXPECT_TRUE(vecNear(globalValue("y"), all(4)));
}

TEST_F(ScriptTest, EndlessWorkEndsWithAnError) {
    EXPECT_EQ(compile("repeat(1000000000){x = x + 1;}"), tooMuchWorkMessage);
    EXPECT_EQ(compile("repeat(1000000000){}"), tooMuchWorkMessage);
    EXPECT_EQ(compile("repeat(1e30){}"), "Operator expected");
    EXPECT_EQ(compile("repeat(10^30){}"), tooMuchWorkMessage);
    EXPECT_EQ(compile("repeat(1000){repeat(1000){repeat(1000){}}}"), tooMuchWorkMessage);
    // Long blank runs are work too, however few statements they hold.
    std::string blanks(60000, ' ');
    EXPECT_EQ(compile("repeat(100000){" + blanks + "}"), tooMuchWorkMessage);
    // Honest loops of a few thousand passes stay far below the bound.
    ASSERT_EQ(compile("n = 0; repeat(5000){ n = n + vec(1, 0, 0) * 2 / 2; }"), "");
    EXPECT_TRUE(vecNear(globalValue("n"), Vec3{5000, 0, 0}));
}

// Every cut of a box that has gained many faces costs the clipper hundreds of
// steps: the same text is cheap without a box to cut, and with one it ends
// on the budget long before 300 boxes of 2,100 cuts are built.
TEST_F(ScriptTest, CutPlanesPayForTheWorkTheyCause) {
    const std::string cuts = "repeat(2100){cutplane(random(0)-0.5,0-0.8);}";
    ASSERT_TRUE(buildScriptWorld(("repeat(40){" + cuts + "}").c_str())) << reported;
    long long readingOnly = scriptCompiler.work;
    EXPECT_LT(readingOnly, maxScriptWork / 4);
    EXPECT_FALSE(buildScriptWorld(("repeat(40){addbox(1,vec(0,5,0),4,0);" + cuts + "}").c_str()));
    EXPECT_EQ(reported, tooMuchWorkMessage);
    // A few boxes with a few dozen cuts each, as real arenas have, stay far inside.
    ASSERT_TRUE(buildScriptWorld("repeat(20){addbox(1,vec(0,5,0),4,0);repeat(40){cutplane(random(0)-0.5,0-0.8);}}"));
    EXPECT_LT(scriptCompiler.work, maxScriptWork / 20);
}

TEST_F(ScriptTest, TooManyVariablesEndWithAnError) {
    std::string script;
    for (int i = 0; i < maxScriptGlobals; ++i) script += "v" + std::to_string(i) + "=1;";
    EXPECT_EQ(compile(script), tooManyVariablesMessage);
}

}  // namespace
