// The reading rules of the arena language: separators, blanks, operands,
// operators, numbers, calls, names, repeat, definitions and the messages.
#include <cfenv>

#include "script_fixture.h"

namespace {

// One script that must run without error, and one global to check after it. Functions outlive the
// script that defines them, so a row that calls a user function defines it first and does not
// depend on the rows before it.
struct ValueCase {
    const char* script;
    const char* variable;  // the global to read afterwards
    Vec3 expected;
    float tolerance;
};

// googletest finds this overload by the argument's type and shows the script in a failure instead
// of the bytes of the struct.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << '"' << c.script << '"'; }

class ScriptValues : public ScriptTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ScriptValues, ComputeTheValue) {
    const ValueCase& c = GetParam();
    // A fatal check, so a script that fails reports its own message and not a missing variable as
    // well.
    ASSERT_EQ(compile(c.script), "");
    EXPECT_TRUE(vecNear(globalValue(c.variable), c.expected, c.tolerance));
}

// Rows are chosen so that a wrong rule gives another number: 2^3^2 is (2^3)^2 = 64, where grouping
// from the right would give 512, and 8-2-3 is 3, not 9. A variable being assigned for the first
// time reads as zero on its own right side, so x = x + 1 gives 1. A count of -0.5 truncates to
// zero passes and is no error, unlike the -1 among the error cases. Fifteen characters are the
// longest name that fits.
const ValueCase valueCases[] = {
    // Separators: a run of adjacent semicolons is one.
    {"x=1;;;y=2", "y", all(2), 0},
    {";;x=3", "x", all(3), 0},
    {"x=1\n;y=x+1", "y", all(2), 0},
    {"  \t\nx=4;\n\n", "x", all(4), 0},
    {"repeat(2){x=x+1;}y=x", "y", all(2), 0},
    // Blanks: spaces before an operand, any blank after one.
    {"a =   5", "a", all(5), 0},
    {"a = 5\n+ 1", "a", all(6), 0},
    {"a = ( 1 + 2 ) * 3", "a", all(9), 0},
    {"a = (1\r\n+2)", "a", all(3), 0},
    {"a = vec( 1 , 2 , 3 )", "a", Vec3{1, 2, 3}, 0},
    {"a = -\n\t5", "a", all(-5), 0},
    // Minus signs.
    {"a = --5", "a", all(5), 0},
    {"a = - -5", "a", all(5), 0},
    {"a = 2*-3", "a", all(-6), 0},
    {"b = vec(1,-2,3); a = -b", "a", Vec3{-1, 2, -3}, 0},
    {"b = 2; a = --b", "a", all(2), 0},
    // Precedence and left associativity, '^' included.
    {"a = 2^3^2", "a", all(64), 0},
    {"a = 1+2*3^2", "a", all(19), 0},
    {"a = 8-2-3", "a", all(3), 0},
    {"a = 64/4/2", "a", all(8), 0},
    {"a = 2*3+4*5", "a", all(26), 0},
    {"a = 2+3^2*2", "a", all(20), 0},
    {"a = (8-2)-(3-1)", "a", all(4), 0},
    {"a = vec(1,2,3)*vec(2,3,4)-1", "a", Vec3{1, 5, 11}, 0},
    // Numbers.
    {"a = 1.", "a", all(1), 0},
    {"a = 007", "a", all(7), 0},
    {"a = 0.25", "a", all(0.25f), 0},
    {"a = 123.456", "a", all(123.456f), 1e-5f},
    {"a = 1/0", "a", all(INFINITY), 0},
    // Names and constants.
    {"x = x + 1", "x", all(1), 0},
    {"a = ans", "a", all(0), 0},
    {"a = pi", "a", all(3.14159274f), 0},
    {"a = _e", "a", all(2.71828183f), 0},
    {"abcdefghijklmno = 3; a = abcdefghijklmno", "a", all(3), 0},
    {"Ab = 1; ab = 2; a = Ab", "a", all(1), 0},
    {"vec = 7; a = vec(vec, 1, 2)", "a", Vec3{7, 1, 2}, 0},
    // Repeat counts truncate toward zero.
    {"n = 0; repeat(0){n = n + 1;}", "n", all(0), 0},
    {"n = 0; repeat(2.9){n = n + 1;}", "n", all(2), 0},
    {"n = 0; repeat(-0.5){n = n + 1;}", "n", all(0), 0},
    {"n = 0; repeat (3) { n = n + 1; }", "n", all(3), 0},
    {"n = 0; repeat(0){ repeat(1){ n = 5; } }", "n", all(0), 0},
    {"n = 0; repeat(2){ repeat(3){ n = n + 1; } }", "n", all(6), 0},
    {"n = 0; repeat(2){ }", "n", all(0), 0},
    // Parameter lists.
    {"f(a,b)={a-b;}; y = f(5,2)", "y", all(3), 0},
    {"f( a ,b )={a-b;}; y = f(5,2)", "y", all(3), 0},
    {"f(a,)={a*2;}; y = f(4)", "y", all(8), 0},
    {"f ( a ) = { a + 1; }; y = f(1)", "y", all(2), 0},
};

INSTANTIATE_TEST_SUITE_P(Table, ScriptValues, ::testing::ValuesIn(valueCases));

// One script that must fail. The message is compared letter for letter, so its spelling here has
// to follow the compiler's, odd words included.
struct ErrorCase {
    const char* script;
    const char* message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << '"' << c.script << '"'; }

class ScriptErrors : public ScriptTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ScriptErrors, StopWithTheMessage) {
    const ErrorCase& c = GetParam();
    // compile gives an empty string for a script that ran, so a row also fails when its script is
    // unexpectedly accepted.
    EXPECT_EQ(compile(c.script), c.message);
}

// Many rows sit just past a rule that the value table shows working. In "x=1; ;y=2" the blank ends
// the run of semicolons, so the second one stands where a statement should begin. In 1e3 the
// number ends before the e, which is then no operator. A body repeated zero times is skipped
// without creating x, yet its closing brace must still be found. A NaN count is refused like a
// negative one.
const ErrorCase errorCases[] = {
    {"x=1; ;y=2", "Value or ( expected"},
    {"x=1;\n;y=2", "Value or ( expected"},
    {"a =\n5", "Value or ( expected"},
    {"a =\t5", "Value or ( expected"},
    {"a = 5+\n1", "Value or ( expected"},
    {"a = (\n1)", "Value or ( expected"},
    {"a = vec(1,\n2,3)", "Value or ( expected"},
    {"a = -(1)", "Value or ( expected"},
    {"a = -vec(1,2,3)", "minus not supported now"},
    {"f()={1;}; a = -f()", "minus not supported now"},
    {"a = 1.5.2", "Operator expected"},
    {"a = 1e3", "Operator expected"},
    {"a = .5", "Value or ( expected"},
    {"x = 5+;", "Value or ( expected"},
    {"x = 5 6", "Operator expected"},
    {"x = 1 y = 2", "Operator expected"},
    {"x = 5 % 2", "Operator expected"},
    {"x = ", "Value or ( expected"},
    {"x = #", "Value or ( expected"},
    {"x = \xc3\xa9", "Value or ( expected"},
    {"vec(1,2)", "Unexpected )"},
    {"vec(1,2,3,4)", "Expected )"},
    {"vec(1;", "More parameters expected"},
    {"vec(1", "More parameters expected"},
    {"abs(1", "Expected )"},
    {"x = (1+2", "Expected )"},
    {"x = 1)", "Unexpected )"},
    {")", "Value or ( expected"},
    {"x = 1, y = 2", "Value or ( expected"},
    {"abcdefghijklmnop = 1", "identifier too long"},
    {"x = abcdefghijklmno1", "identifier too long"},
    {"repeat(0){x=1;}y=x", "No such command or variable"},
    {"repeat(-1){x=1;}", "Parameter of repeat cannot be negative"},
    {"repeat(0/0){x=1;}", "Parameter of repeat cannot be negative"},
    {"repeat 3 {x=1;}", "( expected after repeat"},
    {"repeat = 3", "( expected after repeat"},
    {"repeat(3) x=1;", "{ expected for repeat"},
    {"repeat(3){x=1;", "{ for repeat must be closed by }"},
    {"repeat(0){x=1;", "{ for repeat must be closed by }"},
    {"repeat(1){ repeat(1){ x=1; }", "{ for repeat must be closed by }"},
    {"repeat(2){ }}", "Value or ( expected"},
    {"f(a, b)={a;}", "Parameter variables exlected"},
    {"f(a,,b)={a;}", "Parameter variables exlected"},
    {"f(a b)={a;}", "Parameter variables exlected"},
    {"f(1)={1;}", "Parameter variables exlected"},
    {"addbox(p)={p;}", "Default function cannot be overriden"},
    {"sin()={1;}", "Default function cannot be overriden"},
    {"random(p)={1;}", "Default function cannot be overriden"},
    {"f(x)={x", "function definition not closed by }"},
    {"f(x)={ x; { }", "function definition not closed by }"},
    {"f(x)=x;", "{ expected to define function"},
    {"pi=3", "Constant cannot be modified"},
    {"ans = 1", "Constant cannot be modified"},
    {"_e = 1", "Constant cannot be modified"},
    {"x = y", "No such command or variable"},
    {"x = -y", "No such command or variable"},
    {"x = nosuchthing(1)", "Undefined Function"},
    {"nosuchthing()", "Undefined Function"},
    {"f()={1;}; f(2)", "No parameter expected"},
    {"f(a)={a;}; f()", "Value or ( expected"},
    {"f(a)={a;}; f(1,2)", "Expected )"},
    {"f(a,b)={a;}; f(1)", "Unexpected )"},
    // The first error stands: later ones never replace it.
    {"x = y; z = nosuchthing(1)", "No such command or variable"},
    {"f()={q;}; x = f() + nosuchthing(1)", "No such command or variable"},
};

INSTANTIATE_TEST_SUITE_P(Table, ScriptErrors, ::testing::ValuesIn(errorCases));

// Literals are rounded to float in the caller's rounding mode, after the
// sign is applied: on the game thread (toward minus infinity) 0.1 comes
// out below a tenth and -0.1 below minus a tenth.
TEST_F(ScriptTest, LiteralsRoundInTheCurrentModeAfterTheSign) {
    // The rounding mode belongs to the thread and would carry over into later tests, so it is
    // saved here and put back below.
    int mode = std::fegetround();
    std::fesetround(FE_DOWNWARD);
    // The result is only stored here: a fatal check at this point could leave the test before the
    // mode is restored.
    std::string error = compile("a = 0.1; b = -0.1; c = 3");
    std::fesetround(mode);
    ASSERT_EQ(error, "");
    float a = globalValue("a").x, b = globalValue("b").x;
    EXPECT_LT(a, 0.1f);
    // The float nearest to 0.1 lies slightly above a tenth, so rounding down must give its
    // neighbour one step nearer to zero.
    EXPECT_EQ(a, std::nextafter(0.1f, 0.0f));
    // The same float negated lies slightly below minus a tenth, so rounding down gives exactly
    // -0.1f. Rounding first and negating afterwards would give the negated neighbour instead.
    EXPECT_EQ(b, -0.1f);
    // Three is exact as a float, so the mode must not change it.
    EXPECT_TRUE(vecNear(globalValue("c"), all(3)));
}

// None of these texts holds a statement, and a script may end without having done anything.
TEST_F(ScriptTest, EmptyAndBlankScriptsRun) {
    EXPECT_EQ(compile(""), "");
    EXPECT_EQ(compile(";;;"), "");
    EXPECT_EQ(compile(" \r\n\t "), "");
}

TEST_F(ScriptTest, ExpressionStatementsSetTheLastValueAndOthersDoNot) {
    // Only the 5 is a bare expression. The assignments store 9 and 3, and the definition does not
    // run its body, so none of these values may replace it.
    ASSERT_EQ(compile("5; x = 9; repeat(1){y = 3;} f()={1;}"), "");
    EXPECT_TRUE(vecNear(scriptCompiler.lastValue, all(5)));
    ASSERT_EQ(compile("vec(1,2,3)"), "");
    EXPECT_TRUE(vecNear(scriptCompiler.lastValue, Vec3{1, 2, 3}));
}

TEST_F(ScriptTest, RepeatBodiesAreReadAnewOnEveryPass) {
    // n goes 1, 2, 4, 8, 16, so each pass must see the value left by the one before. m is first
    // assigned inside the body and is still readable as a global after the loop.
    ASSERT_EQ(compile("n = 1; repeat(4){ n = n * 2; m = n; }"), "");
    EXPECT_TRUE(vecNear(globalValue("n"), all(16)));
    EXPECT_TRUE(vecNear(globalValue("m"), all(16)));
}

TEST_F(ScriptTest, ConstantsAreRedefinedForEveryScript) {
    ASSERT_EQ(compile("x = pi + _e + ans"), "");
    // No fixture setup runs between the two scripts, so compiling the second has to provide the
    // constants by itself.
    ASSERT_EQ(compile("y = pi; z = ans"), "");
    EXPECT_TRUE(vecNear(globalValue("y"), all(3.14159274f)));
    EXPECT_TRUE(vecNear(globalValue("z"), all(0)));
}

TEST_F(ScriptTest, VariablesDoNotSurviveTheirScript) {
    // This must succeed first; otherwise the error expected below could not show that the variable
    // was dropped between scripts. Functions behave differently and stay callable.
    ASSERT_EQ(compile("carried = 4"), "");
    EXPECT_EQ(compile("x = carried"), "No such command or variable");
}

}  // namespace
