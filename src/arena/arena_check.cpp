#include "arena/arena_check.h"

#include <cstring>
#include <type_traits>

#include "arena/arena_build.h"
#include "arena/script_compiler.h"
#include "physics/ranmar.h"
#include "physics/world.h"

namespace {

static_assert(std::is_trivially_copyable_v<World>, "the world in use is set aside byte for byte");

// Two megabytes: taken at the first check, kept for the later ones.
World* setAside = nullptr;

const char* scriptError = nullptr;
void keepScriptError(const char* message) { scriptError = message; }

// The world in use moves out whole, lists and all, and the check starts
// from empty slots, so clearing its world afterwards frees only its own
// lists. The bodies in use keep their addresses (figures and joints point
// at them): the same bytes come back to the same slots.
void setWorldAside() {
    if (setAside == nullptr) setAside = new World;
    std::memcpy(static_cast<void*>(setAside), &world, sizeof(World));
    std::memset(static_cast<void*>(world.bodies), 0, sizeof world.bodies);
    world.bodyCount = 0;
}

void bringWorldBack() {
    clearArenaWorld();
    std::memcpy(static_cast<void*>(&world), setAside, sizeof(World));
}

}  // namespace

ArenaCheck checkArenaText(const std::string& text) {
    Ranmar random = arenaRandom;
    float shadow = shadowLength;
    ScriptErrorReporter reporter = scriptErrorReporter;
    reserveScratchBodies();
    setWorldAside();
    // Every bout's build starts from the same generator state.
    seedArenaRandom();
    scriptErrorReporter = keepScriptError;
    scriptError = nullptr;
    ArenaCheck check;
    check.ok = buildScriptWorld(text.c_str());
    if (check.ok) {
        check.boxes = world.bodyCount - 1;
    } else {
        check.error = scriptError ? scriptError : "";
        ScriptErrorPlace place = scriptErrorPlace();
        check.line = place.line;
        check.column = place.column;
    }
    bringWorldBack();
    scriptErrorReporter = reporter;
    arenaRandom = random;
    shadowLength = shadow;
    return check;
}
