#include "physics/pair_memo.h"

#include "physics/broad_phase.h"

namespace {

// Enough for every touching pair of a full world in a heap and the pairs
// found apart by clipping; pairs beyond simply go without.
constexpr int maxPairMemos = 3072;

PairMemo memos[maxPairMemos];
int memoCount;
// Which memo a slot has, valid when its generation is the current one:
// forgetting is then one increment, however many slots there are.
int32_t memoOfSlot[maxBodyPairs];
uint32_t slotGeneration[maxBodyPairs];
uint32_t generation = 1;

}  // namespace

void forgetPairMemos() {
    generation += 1;
    memoCount = 0;
}

PairMemo* findPairMemo(int slot) {
    if (slot < 0 || slot >= maxBodyPairs || slotGeneration[slot] != generation) return nullptr;
    return &memos[memoOfSlot[slot]];
}

PairMemo* newPairMemo(int slot) {
    if (PairMemo* m = findPairMemo(slot)) return m;
    if (slot < 0 || slot >= maxBodyPairs || memoCount == maxPairMemos) return nullptr;
    slotGeneration[slot] = generation;
    memoOfSlot[slot] = memoCount;
    PairMemo* m = &memos[memoCount++];
    m->stepCount = 0;
    m->apart = 0;
    return m;
}
