#pragma once
// Min-heap of clip planes keyed by depth, so the deepest plane clips first
// and separated pairs are rejected after one clip.
#include <cstdint>

#include "physics/vec3.h"

constexpr int maxClipHeap = 512;

struct ClipHeapEntry {
    float key;
    Vec3 normal;
};

struct ClipHeap {
    ClipHeapEntry entries[maxClipHeap];
    int count;
};

// Returns false (and drops the plane) when the heap is full.
bool heapPush(ClipHeap& heap, float key, Vec3 normal);
// Removes the smallest key; an empty heap gives a zero normal. keyOut may be null.
Vec3 heapPop(ClipHeap& heap, float* keyOut = nullptr);

// The clip planes of one collision test, handed out in exactly the order
// the heap would pop them, without its cost for the few planes of a box.
// While every pop takes the one smallest key of those left, that order is
// plain ascending order, found by a scan. Keys that tie, keys that are not
// numbers and many planes go to the heap itself, whose order among equal
// keys depends on its shape.
constexpr int maxScannedPlanes = 16;

struct PlaneQueue {
    float keys[maxScannedPlanes];
    Vec3 normals[maxScannedPlanes];
    int count;      // planes taken
    int popped;
    uint32_t left;  // planes not yet popped, while scanning
    bool heaped;    // the heap below holds the planes left
    ClipHeap heap;
};

void beginPlanes(PlaneQueue& q);
// Returns false (and drops the plane) when the heap would be full.
bool pushPlane(PlaneQueue& q, float key, Vec3 normal);
// False when no plane is left. index (when not null) receives the plane's
// place in the order the planes were taken, or -1 once they are in the heap.
bool popPlane(PlaneQueue& q, float* key, Vec3* normal, int* index = nullptr);
