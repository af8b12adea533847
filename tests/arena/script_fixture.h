#pragma once
// Helpers for running arena scripts: the compiler with its scene commands,
// and a world that every test starts and ends empty.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "arena/arena_build.h"
#include "arena/script_compiler.h"
#include "physics/world.h"

// The message of the script's first error, or "" when it ran.
inline std::string compile(const std::string& text) {
    scriptCompiler.compileScript(text.c_str());
    return scriptCompiler.errorFlag ? scriptCompiler.errorMessage : "";
}

// A global of the last compiled script; fails the test when missing.
inline Vec3 globalValue(const char* name) {
    ScriptVariable* v = scriptCompiler.findVariable(name);
    EXPECT_NE(v, nullptr) << "no variable " << name;
    return v ? v->value : Vec3{NAN, NAN, NAN};
}

inline bool sameFloat(float a, float b, float tolerance) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    if (std::isinf(a) || std::isinf(b)) return a == b;
    return std::fabs(a - b) <= tolerance;
}

inline ::testing::AssertionResult vecNear(Vec3 got, Vec3 want, float tolerance = 0.0f) {
    if (sameFloat(got.x, want.x, tolerance) && sameFloat(got.y, want.y, tolerance) &&
        sameFloat(got.z, want.z, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << "), want ("
                                         << want.x << ", " << want.y << ", " << want.z << ")";
}

inline Vec3 all(float v) { return Vec3{v, v, v}; }

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        appendSceneCommands();
        reserveScratchBodies();
        clearArenaWorld();
        scriptErrorReporter = keepMessage;
        reported.clear();
        reportCount = 0;
    }
    void TearDown() override {
        clearArenaWorld();
        scriptErrorReporter = showScriptErrorBox;
    }

    static void keepMessage(const char* message) {
        reported = message;
        ++reportCount;
    }
    static inline std::string reported;
    static inline int reportCount = 0;
};
