#include "physics/clip_heap.h"

#include <bit>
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

namespace {

// Every plane taken, in the order it was taken, as if it had gone to the
// heap from the start; then the pops already made, which the heap makes
// the same, each having been the one smallest key.
void moveToHeap(PlaneQueue& q) {
    q.heap.count = 0;
    for (int i = 0; i < q.count; ++i) heapPush(q.heap, q.keys[i], q.normals[i]);
    for (int i = 0; i < q.popped; ++i) heapPop(q.heap);
    q.heaped = true;
}

}  // namespace

void beginPlanes(PlaneQueue& q) {
    q.count = 0;
    q.popped = 0;
    q.left = 0;
    q.heaped = false;
}

bool pushPlane(PlaneQueue& q, float key, Vec3 normal) {
    if (!q.heaped && (q.count == maxScannedPlanes || key != key)) moveToHeap(q);
    if (q.heaped) {
        if (!heapPush(q.heap, key, normal)) return false;
        q.count += 1;
        return true;
    }
    q.keys[q.count] = key;
    q.normals[q.count] = normal;
    q.left |= 1u << q.count;
    q.count += 1;
    return true;
}

bool popPlane(PlaneQueue& q, float* key, Vec3* normal, int* index) {
    if (!q.heaped) {
        if (q.left == 0) return false;
        int best = -1;
        bool tie = false;
        for (uint32_t rest = q.left; rest; rest &= rest - 1) {
            int i = std::countr_zero(rest);
            if (best < 0 || q.keys[i] < q.keys[best]) {
                best = i;
                tie = false;
            } else if (q.keys[i] == q.keys[best]) {
                tie = true;
            }
        }
        if (!tie) {
            q.left &= ~(1u << best);
            q.popped += 1;
            *key = q.keys[best];
            *normal = q.normals[best];
            if (index) *index = best;
            return true;
        }
        moveToHeap(q);
    }
    if (q.heap.count == 0) return false;
    *normal = heapPop(q.heap, key);
    q.popped += 1;
    if (index) *index = -1;
    return true;
}
