#pragma once
// The arena of every bout: the scripted arena of a loaded mod, or the
// default ring with the score stacks.

// How far shadow volumes are extruded; the renderer owns it, the arena
// build sets it.
extern float shadowLength;
constexpr float scriptShadowLength = 150.0f;
constexpr float ringShadowLength = 40.0f;

// The arena of the next bout: the loaded mod's script, or the default ring
// with the stacks of the two wrestlers' points.
void selectArena(const int score[2]);
// The ground slab, then the script. A failing script shows its message
// (through scriptErrorReporter) and leaves the world empty. False when it
// failed.
bool buildScriptArena(const char* text);
// The world part of buildScriptArena alone: ground, script, finishing of
// the last box, rollback on failure, joint links.
bool buildScriptWorld(const char* text);
// The ring built by code, in the given material for mound, edge and straw.
void buildDefaultRing(int material);
// The stacks of won cubes beside the ring, one cube per point.
void addScoreCubes(const int score[2]);
// Every body released, every joint cleared.
void clearArenaWorld();

// Called with the message of a failing script; the saver shows the
// "Error in MOD file" box. Tools and tests put their own here.
using ScriptErrorReporter = void (*)(const char* message);
extern ScriptErrorReporter scriptErrorReporter;
void showScriptErrorBox(const char* message);
