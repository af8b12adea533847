// Arena scripts from arbitrary bytes, read and built as a mod file would be:
// every input must end, within bounded time and stack, in a world or an
// error, and every world that built must step for a while (as a bout's
// first seconds) with every body finite and within the range the box
// limits were derived from.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "arena/arena_build.h"
#include "arena/arena_mod.h"
#include "arena/script_compiler.h"
#include "physics/ranmar.h"
#include "physics/world.h"

namespace {

constexpr int steppedTicks = 200;
constexpr float coordinateRange = 67108864.0f;  // 2^26

// User functions normally outlive their script; forgetting them keeps each
// input reproducible on its own.
void forgetUserFunctions() {
    for (int i = 0; i < scriptCompiler.functionCount; ++i) scriptCompiler.functions[i] = ScriptFunction{};
    scriptCompiler.functionCount = 0;
    scriptCompiler.lastValue = Vec3{0, 0, 0};
}

bool held(float x) { return std::isfinite(x) && std::fabs(x) <= coordinateRange; }

bool bodyHeld(const Body& b) {
    float sum = b.velocity.x + b.velocity.y + b.velocity.z + b.angularVelocity.x + b.angularVelocity.y +
                b.angularVelocity.z;
    for (float m : b.orientation.m) sum += m;
    return held(b.position.x) && held(b.position.y) && held(b.position.z) && std::isfinite(sum);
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
    if (buildScriptWorld(text.c_str())) {
        for (int step = 1; step <= steppedTicks; ++step) stepWorld(step);
        for (int i = 0; i < world.bodyCount; ++i)
            if (!world.bodies[i].removed && !bodyHeld(world.bodies[i])) __builtin_trap();
    }
    clearArenaWorld();
    return 0;
}
