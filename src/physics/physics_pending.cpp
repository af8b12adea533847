#include "shell/game_state.h"
#include "shell/subsystems.h"

// The physics engine is not built yet: an empty world that never changes,
// apart from the bout's fade-in colour.
void reserveScratchBodies() {}

void stepWorld() {
    int a = 8 * boutFrames;
    if (a > 255) a = 255;
    fadeColour = static_cast<std::uint32_t>(((a * a) >> 8) * 257 + (a << 16));
}
