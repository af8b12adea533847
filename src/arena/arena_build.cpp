#include "arena/arena_build.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "arena/arena_mod.h"
#include "arena/scene_commands.h"
#include "arena/script_error_text.h"
#include "arena/script_compiler.h"
#include "physics/joint.h"
#include "physics/world.h"
#include "platform/memory.h"
#include "platform/message_box.h"

// The box and the log (stderr) say where the error is, as a compiler would.
void showScriptErrorBox(const char* message) {
    std::string text = describeScriptError(arenaModPath().empty() ? "script" : arenaModPath(), message);
    std::fprintf(stderr, "%s\n", text.c_str());
    showMessageBox("Error in MOD file", text.c_str());
}

ScriptErrorReporter scriptErrorReporter = showScriptErrorBox;

void clearArenaWorld() {
    clearBodies();
    std::memset(static_cast<void*>(world.joints), 0, sizeof world.joints);
    world.jointCount = 0;
    currentBox = nullptr;
}

bool buildScriptWorld(const char* text) {
    // cutplane clips through the scratch bodies; reserving is a no-op once done.
    reserveScratchBodies();
    appendSceneCommands();
    clearArenaWorld();
    // A slab 200 x 20 x 200 whose top is at y = -10.
    Body* ground = createBox(100.0f, -10.0f, 100.0f, 0.0f, -20.0f, 0.0f, 1, 0.0625f);
    makeFixed(*ground);
    scriptCompiler.compileScript(text);
    // The last box is finished (and checked) as part of the script.
    finishCurrentBox();
    bool failed = scriptCompiler.errorFlag != 0;
    // A run that is ending stopped the script; the mod is not at fault.
    bool stopped = failed && scriptCompiler.errorMessage == runStoppedMessage;
    if (failed && !stopped && scriptErrorReporter) scriptErrorReporter(scriptCompiler.errorMessage);
    // What a failing script built is not kept, the ground included.
    if (failed) clearArenaWorld();
    buildJointLinks();
    return !failed;
}

bool buildScriptArena(const char* text) {
    shadowLength = scriptShadowLength;
    appendSceneCommands();
    return buildScriptWorld(text);
}

// The old world goes first and its freed pages back to the system: the
// big, mostly untouched lists of the next arena would otherwise land on
// pages the last one had touched, and the resident size would creep up
// bout after bout toward the heap's high-water mark.
void selectArena(const int score[2]) {
    clearArenaWorld();
    returnFreeMemory();
    if (const char* text = arenaText()) {
        buildScriptArena(text);
        return;
    }
    buildDefaultRing(0);
    addScoreCubes(score);
}

