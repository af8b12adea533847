#include "screensaver/web/page_arena_check.h"

#include <cstring>
#include <type_traits>

#include "arena/arena_build.h"
#include "arena/script_compiler.h"
#include "physics/ranmar.h"
#include "physics/world.h"
#include "screensaver/json_text.h"
#include "shell/fpu.h"

namespace {

static_assert(std::is_trivially_copyable_v<World>, "the show's world is set aside byte for byte");

// Two megabytes: taken at the first check, kept for the later ones.
World* setAside = nullptr;

const char* scriptError = nullptr;
void keepScriptError(const char* message) { scriptError = message; }

// The show's world moves out whole, lists and all; the check starts from
// empty slots, so clearing its world afterwards frees only its own lists.
// The bodies of the show keep their addresses (the wrestlers and joints
// point at them), since the same bytes come back to the same slots.
void setShowAside() {
    if (setAside == nullptr) setAside = new World;
    std::memcpy(static_cast<void*>(setAside), &world, sizeof(World));
    std::memset(static_cast<void*>(world.bodies), 0, sizeof world.bodies);
    world.bodyCount = 0;
}

void bringShowBack() {
    clearArenaWorld();
    std::memcpy(static_cast<void*>(&world), setAside, sizeof(World));
}

}  // namespace

ArenaCheck checkArenaText(const std::string& text) {
    Ranmar random = arenaRandom;
    float shadow = shadowLength;
    ScriptErrorReporter reporter = scriptErrorReporter;
    loadFpuControlWord();
    reserveScratchBodies();
    setShowAside();
    arenaRandom.seed(1434, 6431);
    scriptErrorReporter = keepScriptError;
    scriptError = nullptr;
    ArenaCheck check;
    check.ok = buildScriptWorld(text.c_str());
    check.boxes = check.ok ? world.bodyCount - 1 : 0;
    if (!check.ok) {
        check.error = scriptError ? scriptError : "";
        ScriptErrorPlace place = scriptErrorPlace();
        check.line = place.line;
        check.column = place.column;
    }
    bringShowBack();
    scriptErrorReporter = reporter;
    arenaRandom = random;
    shadowLength = shadow;
    return check;
}

std::string arenaCheckJson(const ArenaCheck& check) {
    if (check.ok) return "{\"ok\":true,\"boxes\":" + std::to_string(check.boxes) + "}";
    std::string place = check.line > 0
                            ? ",\"line\":" + std::to_string(check.line) + ",\"column\":" + std::to_string(check.column)
                            : ",\"line\":null,\"column\":null";
    return "{\"ok\":false,\"error\":" + jsonString(check.error.c_str()) + place + "}";
}
