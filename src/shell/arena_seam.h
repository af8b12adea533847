#pragma once
// What the bout set-up and the wrestlers need of the arena builder.

// The default ring with its score stacks, or the loaded mod's arena.
void selectArena();
// Whether a mod file's arena replaces the default ring.
bool arenaModInUse();
