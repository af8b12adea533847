#pragma once
// The bout-like scenes the physics benchmarks step: the fixed default ring
// and two jointed figures, laid out but not yet stepped.
#include "physics/world.h"

constexpr int benchFigureParts = 15;
constexpr int benchFigureLinks = 14;
constexpr int settleSteps = 400;
// Index in world.bodies of the ring's mound, whose sides slope outwards.
constexpr int ringMoundBody = 1;

// Empties the world and its hooks.
void resetBenchWorld();
// The two figures fall onto each other into a heap; debris adds loose boxes.
void layOutHeap(int debris);
// The two figures upright on the mound, well apart.
void layOutFiguresApart();
// A mod-style arena: the ground slab of every mod and `boxes` loose boxes
// of mixed sizes in a jittered lattice above it, which collapses into a
// heap. Culling is raised so that the heap stays whole.
void layOutBoxHeap(int boxes);
// Steps the laid-out scene until the heap has come to rest.
void settleScene();
// Index in world.bodies of the scene's first figure part.
int firstFigureBody();
