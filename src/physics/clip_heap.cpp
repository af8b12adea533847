#include "physics/clip_heap.h"

#include <utility>

// A full heap drops the plane; no body that can be a clip partner has that
// many faces, since clipping refuses sources above 256.
bool heapPush(ClipHeap& heap, float key, Vec3 normal) {
    if (heap.count >= maxClipHeap) return false;
    int i = heap.count++;
    heap.entries[i] = ClipHeapEntry{key, normal};
    while (i > 0) {
        int parent = (i - 1) / 2;
        if (!(heap.entries[parent].key > heap.entries[i].key)) break;
        std::swap(heap.entries[parent], heap.entries[i]);
        i = parent;
    }
    return true;
}

Vec3 heapPop(ClipHeap& heap, float* keyOut) {
    if (heap.count == 0) {
        if (keyOut) *keyOut = 0.0f;
        return Vec3{0, 0, 0};
    }
    ClipHeapEntry top = heap.entries[0];
    heap.count -= 1;
    heap.entries[0] = heap.entries[heap.count];
    int i = 0;
    for (;;) {
        int child = 2 * i + 1;
        if (child >= heap.count) break;
        if (child + 1 < heap.count && heap.entries[child + 1].key < heap.entries[child].key) child += 1;
        if (!(heap.entries[child].key < heap.entries[i].key)) break;
        std::swap(heap.entries[child], heap.entries[i]);
        i = child;
    }
    if (keyOut) *keyOut = top.key;
    return top.normal;
}
