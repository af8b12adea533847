#include <cmath>
#include <cstdio>
#include <string>

#include "arena/arena_build.h"
#include "arena/arena_mod.h"
#include "arena/script_compiler.h"
#include "arena/script_error_text.h"
#include "physics/ranmar.h"
#include "physics/world.h"
#include "screensaver/json_text.h"
#include "screensaver/number_text.h"
#include "screensaver/tools.h"
#include "shell/fpu.h"

namespace {

// Holds the reporter's pointer and not a copy, so the text must stay alive until the failure
// branch has printed it.
const char* scriptError = nullptr;
void keepScriptError(const char* message) { scriptError = message; }

// Enough digits for a float to read back exactly; JSON has no NaN or
// infinity, so those are written as null.
std::string number(float f) {
    if (!std::isfinite(f)) return "null";
    // Nine significant digits are enough for any float: 0.1f prints as 0.100000001 when rounding
    // to nearest.
    return significantDigitsText(static_cast<double>(f), 9);
}

std::string vector(Vec3 v) {
    std::string text = "[";
    text += number(v.x) + "," + number(v.y) + "," + number(v.z) + "]";
    return text;
}

// Removed bodies are listed too, so the first column is the index into world.bodies and the
// closing count matches the lines.
void printPlain() {
    for (int i = 0; i < world.bodyCount; ++i) {
        const Body& b = world.bodies[i];
        std::printf("%d %d %d position=(%s,%s,%s) volume6=%s breakImpulse=%s\n", i, b.material, b.fixed,
                    number(b.position.x).c_str(), number(b.position.y).c_str(), number(b.position.z).c_str(),
                    number(b.volume6).c_str(), number(b.breakImpulse).c_str());
    }
    std::printf("ok: %d bodies\n", world.bodyCount);
}

std::string bodyJson(int index) {
    const Body& b = world.bodies[index];
    // The nine floats go out in storage order, three to each inner array.
    const float* m = b.orientation.m;
    std::string orientation = "[[" + number(m[0]) + "," + number(m[1]) + "," + number(m[2]) + "],[" + number(m[3]) +
                              "," + number(m[4]) + "," + number(m[5]) + "],[" + number(m[6]) + "," + number(m[7]) +
                              "," + number(m[8]) + "]]";
    return "{\"index\":" + std::to_string(index) + ",\"material\":" + std::to_string(b.material) +
           ",\"fixed\":" + std::to_string(b.fixed) + ",\"removed\":" + std::to_string(b.removed) +
           ",\"asleep\":" + std::to_string(b.asleep) + ",\"position\":" + vector(b.position) +
           ",\"orientation\":" + orientation + ",\"velocity\":" + vector(b.velocity) +
           ",\"angularVelocity\":" + vector(b.angularVelocity) + ",\"volume6\":" + number(b.volume6) +
           ",\"breakImpulse\":" + number(b.breakImpulse) + ",\"vertices\":" + std::to_string(vertexCount(b)) +
           ",\"faces\":" + std::to_string(faceCount(b)) + "}";
}

void printJson(int steps) {
    // Contacts and pushes the steps had no room for: 0 unless the arena
    // overfills the world's arrays.
    std::string out = "{\"ok\":true,\"steps\":" + std::to_string(steps) +
                      ",\"droppedContacts\":" + std::to_string(world.droppedContacts) +
                      ",\"droppedPushes\":" + std::to_string(world.droppedPushes) + ",\"bodies\":[";
    for (int i = 0; i < world.bodyCount; ++i) {
        if (i) out += ",";
        out += bodyJson(i);
    }
    out += "]}\n";
    std::fputs(out.c_str(), stdout);
}

}  // namespace

// The arena of a mod exactly as a bout builds it, without wrestlers; then,
// if asked, N world steps with the bout clock advancing as in the saver.
int runCheckArenaTool(const Options& options) {
    FileReadStatus status = FileReadStatus::ok;
    if (!loadArenaMod(options.path.c_str(), &status)) {
        reportUnreadable("", options.path, status);
        return 2;
    }
    loadFpuControlWord();
    reserveScratchBodies();
    seedArenaRandom();
    scriptErrorReporter = keepScriptError;
    shadowLength = scriptShadowLength;
    bool ok = buildScriptWorld(arenaText());
    if (!ok) {
        // The message on stdout as ever; where it lies, for the modder, on stderr.
        std::fprintf(stderr, "%s\n", describeScriptError(options.path, scriptError).c_str());
        ScriptErrorPlace place = scriptErrorPlace();
        if (options.json) {
            std::printf("{\"ok\":false,\"error\":%s", jsonString(scriptError).c_str());
            if (place.line > 0) std::printf(",\"line\":%d,\"column\":%d", place.line, place.column);
            else std::printf(",\"line\":null,\"column\":null");
            std::printf("}\n");
        } else {
            std::printf("error: %s\n", scriptError);
        }
        finishOutput(stdout, "standard output");
        return 1;
    }
    // No wrestlers, so nothing but the bodies moves; the clock starts at the
    // set-up's 0, so the first step is step 1.
    for (int step = 1; step <= options.steps; ++step) stepWorld(step);
    if (options.json) printJson(options.steps);
    else printPlain();
    return finishOutput(stdout, "standard output") ? 0 : 1;
}
