// Where a script error lies: line and column in the script's own text, also
// when the error is met while a function body (a copy of the text) is read.
#include "arena/script_error_text.h"
#include "script_fixture.h"

namespace {

struct PlaceCase {
    const char* script;
    const char* message;
    int line, column;
};

class ScriptErrorPlaces : public ScriptTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(ScriptErrorPlaces, PointAtTheOffendingCharacter) {
    const PlaceCase& c = GetParam();
    EXPECT_FALSE(buildScriptWorld(c.script));
    EXPECT_EQ(reported, c.message);
    ScriptErrorPlace place = scriptErrorPlace();
    EXPECT_EQ(place.line, c.line) << c.script;
    EXPECT_EQ(place.column, c.column) << c.script;
}

const PlaceCase placeCases[] = {
    {"x = 1;\ny = 2 +;", "Value or ( expected", 2, 8},
    {"x = 1;\r\n\ty = (2;", "Expected )", 2, 8},
    {"a = 1 2;", "Operator expected", 1, 7},
    {"a = b;", "No such command or variable", 1, 5},
    {"a = 1;\n  nothere(1);", "Undefined Function", 2, 3},
    {"pi = 3;", "Constant cannot be modified", 1, 1},
    {"x=1;\nvec(a)={1}", "Default function cannot be overriden", 2, 1},
    {"f(a, b)={1}", "Parameter variables exlected", 1, 5},
    {"repeat 3 {}", "( expected after repeat", 1, 8},
    {"repeat(0 - 2){}", "Parameter of repeat cannot be negative", 1, 8},
    {"repeat(2) x", "{ expected for repeat", 1, 11},
    {"x=1;\nrepeat(2){ x = 1;", "{ for repeat must be closed by }", 2, 10},
    {"f()=\n{ x=1;", "function definition not closed by }", 2, 1},
    {"abcdefghijklmnopq = 1;", "identifier too long", 1, 1},
    {"x = -vec(1,2,3);", "minus not supported now", 1, 6},
    // Scene commands are placed at their name, even inside another call.
    {"addbox(1,5,1,0);\n  q = 1 + turnto(0/0);", "turnto direction must be finite", 2, 11},
    // Inside a function body: mapped back into the definition's text.
    {"f(a)={\n  addbox(a,5,1,0);\n  b = a +;\n}\nf(1);", "Value or ( expected", 3, 10},
    // A definition inside a body, called later: still placed in the text.
    {"outer()={ inner()={ zz } }\nouter();\ninner();", "No such command or variable", 1, 21},
    {"g(a)={ repeat(a){ h(); } }\nh()={ 1 + ; }\ng(3);", "Value or ( expected", 2, 11},
    // A UTF-8 byte-order mark is no part of the script: columns count after it.
    {"\xEF\xBB\xBFx = 1 2;", "Operator expected", 1, 7},
};

INSTANTIATE_TEST_SUITE_P(Table, ScriptErrorPlaces, ::testing::ValuesIn(placeCases));

TEST_F(ScriptTest, AFunctionLeftFromAnEarlierScriptIsPlacedAtItsCall) {
    ASSERT_TRUE(buildScriptWorld("old()={ 1 + ; }"));
    EXPECT_FALSE(buildScriptWorld("x = 1;\n  y = old();"));
    ScriptErrorPlace place = scriptErrorPlace();
    EXPECT_EQ(place.line, 2);
    EXPECT_EQ(place.column, 7);
}

TEST_F(ScriptTest, TheDescriptionReadsLikeACompilersWithACaretUnderTheColumn) {
    EXPECT_FALSE(buildScriptWorld("addbox(1,5,1,0);\n\t x = 3 +;\r\nnext=1;"));
    EXPECT_EQ(describeScriptError("arena.kvd", reported.c_str()),
              "arena.kvd:2:10: Value or ( expected\n\t x = 3 +;\n\t        ^");
    ASSERT_TRUE(buildScriptWorld("x=1;"));
    EXPECT_EQ(scriptErrorPlace().line, 0);
}

// The line and the file name are echoed to a terminal: an escape sequence
// in them shows as text.
TEST_F(ScriptTest, TheDescriptionShowsControlBytesEscaped) {
    EXPECT_FALSE(buildScriptWorld("x = 1;\n y = 2 +\x1b[2J\x07;"));
    EXPECT_EQ(describeScriptError("ar\x1b]0;title\x07.kvd", reported.c_str()),
              "ar\\x1b]0;title\\x07.kvd:2:9: Value or ( expected\n y = 2 +\\x1b[2J\\x07;\n        ^");
}

TEST_F(ScriptTest, AByteOrderMarkIsSkipped) {
    ASSERT_TRUE(buildScriptWorld("\xEF\xBB\xBF" "addbox(1,vec(0,5,0),4,0);")) << reported;
    EXPECT_EQ(world.bodyCount, 2);
}

}  // namespace
