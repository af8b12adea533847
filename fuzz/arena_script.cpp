// Arena scripts from arbitrary bytes, read and built as a mod file would be:
// every input must end, within bounded time and stack, in a world or an error,
// and a world that built steps without a NaN.
#include <cstddef>
#include <cstdint>
#include <string>

#include "arena/arena_build.h"
#include "arena/arena_mod.h"
#include "arena/script_compiler.h"
#include "physics/ranmar.h"
#include "physics/world.h"

namespace {

// User functions normally outlive their script; forgetting them keeps each
// input reproducible on its own.
void forgetUserFunctions() {
    for (int i = 0; i < scriptCompiler.functionCount; ++i) scriptCompiler.functions[i] = ScriptFunction{};
    scriptCompiler.functionCount = 0;
    scriptCompiler.lastValue = Vec3{0, 0, 0};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        reserveScratchBodies();
        scriptErrorReporter = nullptr;
        return true;
    }();
    (void)ready;
    if (size > static_cast<size_t>(maxModTextBytes)) size = maxModTextBytes;
    // A mod's text ends at its first zero byte, as here.
    std::string text(reinterpret_cast<const char*>(data), size);
    forgetUserFunctions();
    seedArenaRandom();
    // A script that ran must leave a world the physics keeps finite. One
    // step of a small world: a few hundred overlapping many-faced boxes take
    // seconds a step under the sanitizers, and the numbers that break the
    // physics do so in a world of one box as well.
    if (buildScriptWorld(text.c_str()) && world.bodyCount <= 64) {
        stepWorld(0);
        for (int i = 0; i < world.bodyCount; ++i) {
            const Body& b = world.bodies[i];
            float sum = b.position.x + b.position.y + b.position.z + b.velocity.x + b.velocity.y + b.velocity.z +
                        b.angularVelocity.x + b.angularVelocity.y + b.angularVelocity.z;
            for (float m : b.orientation.m) sum += m;
            if (sum != sum) __builtin_trap();
        }
    }
    clearArenaWorld();
    return 0;
}
