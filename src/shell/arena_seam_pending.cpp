#include <cstring>

#include "physics/body.h"
#include "physics/world.h"
#include "shell/arena_seam.h"

// The arena builder has not landed: a bare floor and no mod.
void selectArena() {
    clearBodies();
    std::memset(world.joints, 0, sizeof world.joints);
    world.jointCount = 0;
    Body* floor = createBox(180.0f, -3.0f, 180.0f, 0.0f, -4.0f, 0.0f, 1, 0.03125f);
    makeFixed(*floor);
}
bool arenaModInUse() { return false; }
bool loadArenaModFile(const char*) { return false; }
