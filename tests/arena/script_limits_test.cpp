// Limits of our own: whatever the script, reading ends in bounded time and
// stack with a clear message.
#include <chrono>
#include <thread>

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
    ASSERT_TRUE(buildScriptWorld(("repeat(10){" + cuts + "}").c_str())) << reported;
    long long readingOnly = scriptCompiler.work;
    EXPECT_LT(readingOnly, maxScriptWork / 4);
    EXPECT_FALSE(buildScriptWorld(("repeat(10){addbox(1,vec(0,5,0),4,0);" + cuts + "}").c_str()));
    EXPECT_EQ(reported, tooMuchWorkMessage);
    // A few boxes with a few dozen cuts each, as real arenas have, stay far inside.
    ASSERT_TRUE(buildScriptWorld("repeat(20){addbox(1,vec(0,5,0),4,0);repeat(40){cutplane(random(0)-0.5,0-0.8);}}"));
    EXPECT_LT(scriptCompiler.work, maxScriptWork / 20);
}

// A lookup compares names one by one, newest first; it must cost what it
// compares, or a thousand globals make a script accepted by the budget
// build for twenty seconds.
TEST_F(ScriptTest, NameLookupsPayForTheEntriesTheyCompare) {
    // Names of one length, so that reading them costs the same.
    auto name = [](char letter, int i) { return letter + std::to_string(1000 + i); };
    std::string globals;
    for (int i = 0; i < 1000; ++i) globals += name('v', i) + "=1;";
    // Globals are a script's own; functions outlive it.
    std::string functions;
    for (int i = 0; i < 200; ++i) functions += name('f', i) + "()={};";
    ASSERT_EQ(compile(functions), "");
    struct Case {
        const char* name;
        std::string oldest, newest;
        long long entriesBetween;
    };
    const Case cases[] = {
        {"globals", globals + "repeat(100){y=v1000;}", globals + "repeat(100){y=v1999;}", 999},
        {"functions", "repeat(100){f1000();}", "repeat(100){f1199();}", 199},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(compile(c.oldest), "") << c.name;
        long long oldest = scriptCompiler.work;
        ASSERT_EQ(compile(c.newest), "") << c.name;
        long long newest = scriptCompiler.work;
        EXPECT_EQ(oldest - newest, 100 * c.entriesBetween) << c.name;
    }
    // 1,020 globals of two to five characters and one expression reading
    // the oldest 64 times, about 8 KB: within the budget when a lookup cost
    // a unit or two, and twenty seconds to build.
    std::string script;
    for (int i = 0; i < 1020; ++i) script += "a" + std::to_string(i) + "=1;";
    script += "repeat(90000){y=a0" + repeated("+a0", 63) + ";}";
    EXPECT_EQ(compile(script), tooMuchWorkMessage);
}

TEST_F(ScriptTest, TooManyVariablesEndWithAnError) {
    std::string script;
    for (int i = 0; i < maxScriptGlobals; ++i) script += "v" + std::to_string(i) + "=1;";
    EXPECT_EQ(compile(script), tooManyVariablesMessage);
}

}  // namespace

namespace {

// The end of a run does not wait for a bout's build: asked from another
// thread, the script fails at its next unit of work, and not as a fault of
// the mod.
TEST_F(ScriptTest, AStoppedRunEndsTheBuildAtOnceWithoutBlamingTheMod) {
    bool built = true;
    std::thread build([&] { built = buildScriptWorld("repeat(1000000000){x = x + 1;}"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stopScriptRuns(true);
    build.join();
    EXPECT_FALSE(built);
    EXPECT_STREQ(scriptCompiler.errorMessage, runStoppedMessage);
    EXPECT_LT(scriptCompiler.work, maxScriptWork);
    EXPECT_EQ(reportCount, 0);
    EXPECT_EQ(world.bodyCount, 0);
    stopScriptRuns(false);
    EXPECT_TRUE(buildScriptWorld("addbox(1,vec(0,5,0),4,0);"));
}

}  // namespace
