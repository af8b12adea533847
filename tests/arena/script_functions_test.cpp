// User functions: their values, scopes, and life across scripts.
#include "script_fixture.h"

namespace {

struct FunctionCase {
    const char* script;
    const char* variable;
    Vec3 expected;
};

void PrintTo(const FunctionCase& c, std::ostream* os) { *os << '"' << c.script << '"'; }

class Functions : public ScriptTest, public ::testing::WithParamInterface<FunctionCase> {};

TEST_P(Functions, GiveTheValue) {
    const FunctionCase& c = GetParam();
    ASSERT_EQ(compile(c.script), "");
    EXPECT_TRUE(vecNear(globalValue(c.variable), c.expected));
}

const FunctionCase functionCases[] = {
    {"f()={5;}; y = f() + 1;", "y", all(6)},
    // A body without an expression statement gives whatever came last.
    {"g()={x = 2;}; 7; y = g();", "y", all(7)},
    {"g()={x = 2;}; 7; y = g();", "x", all(2)},
    // Arguments are copies.
    {"h(a)={a = a + 1; a;}; b = 1; c = h(b);", "c", all(2)},
    {"h(a)={a = a + 1; a;}; b = 1; c = h(b);", "b", all(1)},
    // A function without parameters sees its caller's.
    {"k()={q;}; m(q)={k();}; r = m(4);", "r", all(4)},
    // A parameter hides a global of the same name, only during the call.
    {"q = 10; m(q)={q * 2;}; r = m(4) + q;", "r", all(18)},
    // ... and assigns to them.
    {"k2()={q = 5;}; m2(q)={k2(); q;}; r = m2(1);", "r", all(5)},
    {"p3(a,b,c)={vec(a,b,c);}; r = p3(1, 2, 3);", "r", Vec3{1, 2, 3}},
    {"inner(a)={a + 1;}; outer(a)={inner(a * 10);}; r = outer(2);", "r", all(21)},
    {"mk()={made = 3;}; mk(); r = made;", "r", all(3)},
    {"f(x)={x+1;}; x = 5; r = f(x) + x;", "r", all(11)},
    {"ff()={repeat(3){ cnt = cnt + 1; } cnt;}; cnt = 0; r = ff();", "r", all(3)},
    // A function may share its name with a variable.
    {"twice(a)={a*2;}; twice = 3; r = twice(twice);", "r", all(6)},
    // Redefinition inside the running body: the call finishes its own text.
    {"w()={w()={2;}; 1;}; a = w(); b = w(); r = vec(a, b, 0);", "r", Vec3{1, 2, 0}},
    {"def(a)={f16()={a;}; f16();}; r = def(9);", "r", all(9)},
};

INSTANTIATE_TEST_SUITE_P(Table, Functions, ::testing::ValuesIn(functionCases));

TEST_F(ScriptTest, ParameterlessFunctionsReadTheScopeOfTheirCaller) {
    ASSERT_EQ(compile("n(q)={k();}; k()={q;}; z = n(1);"), "");
    EXPECT_TRUE(vecNear(globalValue("z"), all(1)));
    EXPECT_EQ(compile("n(q)={k();}; k()={q;}; z2 = k();"), "No such command or variable");
}

TEST_F(ScriptTest, FunctionsOutliveTheirScript) {
    ASSERT_EQ(compile("carry(a)={a * 3;};"), "");
    ASSERT_EQ(compile("y = carry(2)"), "");
    EXPECT_TRUE(vecNear(globalValue("y"), all(6)));
}

TEST_F(ScriptTest, AnEmptyBodyReturnsTheLastValueOfThePreviousScript) {
    ASSERT_EQ(compile("quiet()={x = 1;}; 42;"), "");
    ASSERT_EQ(compile("y = quiet()"), "");
    EXPECT_TRUE(vecNear(globalValue("y"), all(42)));
}

TEST_F(ScriptTest, ARejectedParameterListEmptiesTheFunction) {
    ASSERT_EQ(compile("broken(a)={a + 100;}; 5;"), "");
    EXPECT_EQ(compile("broken(a, b)={a;}"), "Parameter variables exlected");
    // Left without parameters and with an empty body: it returns the last value.
    ASSERT_EQ(compile("7; y = broken()"), "");
    EXPECT_TRUE(vecNear(globalValue("y"), all(7)));
}

TEST_F(ScriptTest, AnUnclosedBodyIsKeptButTheScriptFails) {
    EXPECT_EQ(compile("partial()={ 11;"), "function definition not closed by }");
    ASSERT_EQ(compile("y = partial()"), "");
    EXPECT_TRUE(vecNear(globalValue("y"), all(11)));
}

TEST_F(ScriptTest, ErrorsInsideABodyStopTheScriptAndRestoreTheCaller) {
    EXPECT_EQ(compile("bad(a)={a + missing;}; x = bad(1); y = 2;"), "No such command or variable");
    EXPECT_EQ(scriptCompiler.parameterScope, nullptr);
    EXPECT_EQ(scriptCompiler.findVariable("y"), nullptr);
}

}  // namespace
