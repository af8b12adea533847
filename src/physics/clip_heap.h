#pragma once
// Min-heap of clip planes keyed by depth, so the deepest plane clips first
// and separated pairs are rejected after one clip.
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
